// The About box: the icon, the program's name and OK.
#include "resources/dialogs.h"

#include "platform/constants.h"
#include "resources/resource_ids.h"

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
            {DialogControl::Kind::Static, -1, "Vestrum", 45, 11, 119, 8},
            {DialogControl::Kind::DefPushButton, IDOK, "OK", 178, 7, 50, 14},
        },
    };
    return about;
}
