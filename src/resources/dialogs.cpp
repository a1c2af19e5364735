// The About box: the icon, the program's name and OK.
#include "resources/dialogs.h"

#include "platform/constants.h"
#include "resources/resource_ids.h"

// Describes the program's dialogs as constant data. Each function builds its template on the first
// call and returns a reference to that same object from then on. After the id, caption, size and
// font come the controls, each with its kind, id, text, position and size, some followed by style
// flags. Controls with the id -1 share it, so they can't be told apart by id.
const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate about = {
        IDD_ABOUTBOX,
        "About",
        235,
        47,
        "MS Sans Serif",
        8,
        {
            {DialogControl::Kind::Icon, -1, "128", 7, 12, 21, 20},
            {DialogControl::Kind::Static, -1, kProgramName, 45, 11, 119, 8},
            {DialogControl::Kind::DefPushButton, IDOK, "OK", 178, 7, 50, 14},
        },
    };
    return about;
}

const DialogTemplate& FindDialogTemplate() {
    using K = DialogControl::Kind;
    // The layout keeps a margin of 7 units: the buttons end at 124 + 50 = 174 of 181 across, and
    // Exit ends at 29 + 14 = 43 of 50 down. Resizing the dialog means moving them too.
    static const DialogTemplate find = {
        IDD_FIND,
        "Find",
        181,
        50,
        "MS Sans Serif",
        8,
        {
            {K::DefPushButton, IDCANCEL, "Exit", 124, 29, 50, 14, WS_TABSTOP, WS_EX_STATICEDGE},
            {K::Edit, IDC_FIND_TEXT, "", 7, 7, 98, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
            {K::CheckBox, IDC_FIND_BACKWARD, "Backward", 7, 31, 49, 12, 0, 0},
            {K::DefPushButton, IDC_FIND_BUTTON, "Find", 124, 7, 50, 14, WS_TABSTOP, 0},
        },
    };
    return find;
}

const DialogTemplate& HelpDialogTemplate() {
    using K = DialogControl::Kind;
    // Both edit fields start empty and are read-only for the user, so their text has to be set
    // through their ids. Exit, the group box and the text field share a right edge at 241.
    static const DialogTemplate help = {
        IDD_HELP,
        "Help",
        252,
        186,
        "MS Sans Serif",
        8,
        {
            {K::DefPushButton, IDCANCEL, "Exit", 191, 4, 50, 14, WS_TABSTOP, WS_EX_STATICEDGE},
            {K::Edit, IDC_HELP_CAPTION, "", 21, 11, 125, 12, ES_READONLY, 0},
            {K::GroupBox, -1, "", 11, 20, 230, 76, BS_NOTIFY, 0},
            {K::Edit, IDC_HELP_TEXT, "", 11, 104, 230, 70,
             ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
             0},
        },
    };
    return help;
}
