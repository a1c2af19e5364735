// Dialog templates, in dialog units: the About box 100.
#pragma once

#include "platform/dialog_template.h"

const DialogTemplate& AboutBoxTemplate();
// The Find dialog 132, controls in tab order.
const DialogTemplate& FindDialogTemplate();
// The Help dialog 137.
const DialogTemplate& HelpDialogTemplate();

// Control ids of the two dialogs.
constexpr int IDC_FIND_TEXT = 1000;
constexpr int IDC_FIND_BACKWARD = 1002;
constexpr int IDC_FIND_BUTTON = 1004;
constexpr int IDC_HELP_CAPTION = 1006;
constexpr int IDC_HELP_TEXT = 1012;
