// The menu texts, with their mnemonics and the shortcut text after a tab, exactly as shown.
#include "resources/menus.h"

#include "platform/constants.h"
#include "resources/resource_ids.h"

namespace {

// Builds the program's two menus as trees of MenuItem values and finds them by resource id. A
// command carries its id and no children, a popup carries id 0 and its children, and a separator
// is a default item. Each menu is a static inside its function, built at the first call and kept
// until the program ends, so the references and pointers handed out stay valid for every later
// caller.
MenuItem Item(UINT nId, const char* text) {
    return MenuItem{nId, text, {}, true};
}
// Nothing is set here, so an entry counts as a separator only through the default values MenuItem
// declares; changing those defaults changes these entries too.
MenuItem Separator() {
    return MenuItem{};
}
// The list comes in by value and is moved on, so the nested items are not copied a second time.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return MenuItem{0, text, std::move(items), true};
}

}  // namespace

const std::vector<MenuItem>& MainMenu() {
    static const std::vector<MenuItem> menu = {
        Popup("&File",
              {Item(ID_FILE_NEW, "&New"), Item(ID_FILE_OPEN, "&Open..."),
               Item(ID_FILE_SAVE, "&Save\tCtrl+S"), Item(ID_FILE_SAVE_AS, "Save &As..."),
               Separator(), Item(ID_FILE_MRU_FILE1, "Recent File"),
               Item(ID_FILE_MRU_FILE2, "Recent File"), Item(ID_FILE_MRU_FILE3, "Recent File"),
               Item(ID_FILE_MRU_FILE4, "Recent File"), Separator(), Item(ID_APP_EXIT, "E&xit")}),
        Popup("&Edit", {Item(ID_EDIT_UNDO, "&Undo\tCtrl+Z"), Item(ID_EDIT_REDO, "&Redo\tCtrl+Y"),
                        Separator(), Item(ID_EDIT_CUT, "Cu&t"), Item(ID_EDIT_COPY, "C&opy"),
                        Item(ID_EDIT_PASTE, "P&aste"), Separator(),
                        Item(ID_EDIT_SELECT_ALL, "&Select All\t Alt-A"), Separator(),
                        Item(ID_EDIT_FIND, "Find\t Ctrl-F"), Separator(),
                        Item(ID_CYRLAT_TOGGLE, "&Cyrillic/Latin\t Alt-C"),
                        Item(ID_ASCUNI_TOGGLE, "ASCII/&Unicode\t Alt-U"), Separator(),
                        Item(ID_CONVERT_CYRILLIC, "To &Cyrillic\tAlt+R"),
                        Item(ID_CONVERT_LATIN, "To &Latin\tAlt+L"),
                        Item(ID_CONVERT_LAYOUT, "Fix &Keyboard Layout\tAlt+K"),
                        Item(ID_CONVERT_PASSPORT, "&Passport Latin\tAlt+P")}),
        Popup("&View",
              {Item(ID_VIEW_TOOLBAR, "&Toolbar"), Item(ID_VIEW_SPELLING, "Check &Spelling")}),
        Popup("&Help", {Item(ID_SHOW_HELP, "Help\tF1"), Separator(), Item(ID_APP_ABOUT, "&About")}),
    };
    return menu;
}

const std::vector<MenuItem>& ContextMenu() {
    // The outer list holds a single item with id 0, so a caller reaches the commands through that
    // item's children, not through the list itself.
    static const std::vector<MenuItem> menu = {
        MenuItem{
            0,
            "",
            {Item(ID_EDIT_UNDO, "&Undo\tCtrl+Z"), Item(ID_EDIT_REDO, "&Redo\tCtrl+Y"), Separator(),
             Item(ID_EDIT_CUT, "Cu&t"), Item(ID_EDIT_COPY, "C&opy"), Item(ID_EDIT_PASTE, "P&aste"),
             Separator(), Item(ID_EDIT_SELECT_ALL, "&Select All\t Alt-A"), Separator(),
             Item(ID_EDIT_FIND, "Find\tCtrl-F"), Separator(),
             Item(ID_CYRLAT_TOGGLE, "&Cyrillic/Latin\t Alt-C"),
             Item(ID_ASCUNI_TOGGLE, "&ASCII/Unicode\t Alt-U")},
            true},
    };
    return menu;
}

// The address is that of the static list, which the caller must not free. Any id other than 128
// and 131 gives null, so test the result before using it.
const std::vector<MenuItem>* FindMenuResource(UINT nId) {
    if (nId == IDR_MAINFRAME) return &MainMenu();
    if (nId == IDR_CONTEXT_MENU) return &ContextMenu();
    return nullptr;
}
