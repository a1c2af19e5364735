// Dialog templates: a dialog's caption, size and controls, in dialog units.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct DialogControl {
    enum class Kind { PushButton, DefPushButton, Static, Icon, Edit, CheckBox, GroupBox };
    Kind kind;
    int nId;
    std::string text;
    int x, y, cx, cy;
};

struct DialogTemplate {
    UINT nId;
    std::string caption;
    int cx, cy;
    std::string fontFace;
    int nPointSize;
    std::vector<DialogControl> controls;
};
