// Dialog templates: a dialog's caption, size and controls, in dialog units.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

// Control styles, with the platform's values.
constexpr UINT ES_MULTILINE = 0x0004;
constexpr UINT ES_AUTOHSCROLL = 0x0080;
constexpr UINT ES_NOHIDESEL = 0x0100;
constexpr UINT ES_READONLY = 0x0800;
constexpr UINT BS_NOTIFY = 0x4000;
constexpr UINT WS_TABSTOP = 0x00010000;
constexpr UINT WS_VSCROLL = 0x00200000;
constexpr UINT WS_BORDER = 0x00800000;
constexpr UINT WS_EX_STATICEDGE = 0x00020000;

struct DialogControl {
    enum class Kind { PushButton, DefPushButton, Static, Icon, Edit, CheckBox, GroupBox };
    Kind kind;
    int nId;
    std::string text;
    int x, y, cx, cy;
    UINT nStyle = 0;
    UINT nExStyle = 0;
};

struct DialogTemplate {
    UINT nId;
    std::string caption;
    int cx, cy;
    std::string fontFace;
    int nPointSize;
    std::vector<DialogControl> controls;
};
