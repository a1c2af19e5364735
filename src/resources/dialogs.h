// Dialog templates, in dialog units: the About box 100.
#pragma once

#include "platform/dialog_template.h"

const DialogTemplate& AboutBoxTemplate();
