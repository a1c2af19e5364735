// Menu items show the keys of their commands, named from the accelerator table.
#include "resources/menu_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/constants.h"
#include "resources/menus.h"
#include "resources/resource_ids.h"

namespace {

// The texts of a menu's items, "-" for a separator.
std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
    std::vector<std::string> texts;
    // Only the given level is listed; a popup's items need a call of their own.
    for (const MenuItem& item : items)
        texts.push_back(item.IsSeparator() ? "-" : item.text);
    return texts;
}

TEST(MenuKeys, EveryCommandNamesItsKeysFromTheTable) {
    // The expected text joins a command's keys with a comma and a space, as for Undo with its two
    // keys. A command without a key gives an empty text. ID_CYRLAT_BUTTON is such a one, although
    // ID_CYRLAT_TOGGLE has Alt+C: keys belong to the exact id.
    const std::pair<UINT, const char*> cases[] = {
        {ID_EDIT_COPY, "Ctrl+Ins"},
        {ID_EDIT_PASTE, "Shift+Ins"},
        {ID_EDIT_CUT, "Shift+Del"},
        {ID_FILE_SAVE, "Ctrl+S"},
        {ID_EDIT_UNDO, "Ctrl+Z, Alt+Backspace"},
        {ID_EDIT_REDO, "Ctrl+Y"},
        {ID_EDIT_SELECT_ALL, "Alt+A"},
        {ID_EDIT_FIND, "Ctrl+F"},
        {ID_CYRLAT_TOGGLE, "Alt+C"},
        {ID_ASCUNI_TOGGLE, "Alt+U"},
        {ID_CONVERT_CYRILLIC, "Alt+R"},
        {ID_CONVERT_LATIN, "Alt+L"},
        {ID_CONVERT_LAYOUT, "Alt+K"},
        {ID_CONVERT_PASSPORT, "Alt+P"},
        {ID_SHOW_HELP, "F1"},
        {ID_NEXT_PANE, "F6"},
        {ID_PREV_PANE, "Shift+F6"},
        {ID_FILE_NEW, ""},
        {ID_APP_ABOUT, ""},
        {ID_CYRLAT_BUTTON, ""},
    };
    // The id is printed on a mismatch, since all the cases share this one check.
    for (const auto& [id, keys] : cases)
        EXPECT_EQ(CommandKeysText(id), keys) << id;
}

TEST(MenuKeys, KeysAreOrderedCtrlAltShiftPlainAndUnnamedOnesLeftOut) {
    constexpr UINT kCommand = 7;
    // Each entry holds the key, then Ctrl, Alt and Shift, then the command. The entries are mixed
    // on purpose of the order: plain F5 (VK_F1 + 4) stands first here and comes last in the text.
    // The entry for 'E' belongs to another command and 0xFF has no name, so neither appears.
    const std::vector<Accelerator> table = {
        {VK_F1 + 4, false, false, false, kCommand}, {'X', false, false, true, kCommand},
        {'B', false, true, false, kCommand},        {'Q', true, false, false, kCommand},
        {0xFF, true, false, false, kCommand},       {'W', true, false, false, kCommand},
        {'E', true, false, false, kCommand + 1},    {VK_F12, true, true, true, kCommand},
    };
    EXPECT_EQ(CommandKeysText(kCommand, table),
              "Ctrl+Q, Ctrl+W, Ctrl+Alt+Shift+F12, Alt+B, "
              "Shift+X, F5");
    // A key without a name gives an empty text, not a bare "Ctrl+".
    EXPECT_EQ(AcceleratorKeyName({0xFF, true, false, false, kCommand}), "");
    EXPECT_EQ(AcceleratorKeyName({VK_BACK, false, true, false, kCommand}), "Alt+Backspace");
}

TEST(MenuKeys, MainMenuShowsTheKeysAndKeepsIdsStatesAndTheResource) {
    std::vector<MenuItem> menu = MainMenu();
    // Paste is grayed before the keys are added, so the check below can tell that the state is
    // carried over to the decorated menu.
    CMenu::EnableMenuItem(menu, ID_EDIT_PASTE, MF_GRAYED);
    const std::vector<MenuItem> decorated = MenuWithKeys(menu);
    // An assertion rather than an expectation, because the lines below index the four menus.
    ASSERT_EQ(decorated.size(), 4u);
    EXPECT_EQ(decorated[1].text, "&Edit");
    EXPECT_EQ(Texts(decorated[0].popup),
              (std::vector<std::string>{"&New", "&Open...", "&Save\tCtrl+S", "Save &As...", "-",
                                        "Recent File", "Recent File", "Recent File", "Recent File",
                                        "-", "E&xit"}));
    // Undo already has "\tCtrl+Z" in the resource, and here one tab is followed by both keys: the
    // old key text is replaced, not added to.
    EXPECT_EQ(
        Texts(decorated[1].popup),
        (std::vector<std::string>{
            "&Undo\tCtrl+Z, Alt+Backspace", "&Redo\tCtrl+Y", "-", "Cu&t\tShift+Del",
            "C&opy\tCtrl+Ins", "P&aste\tShift+Ins", "-", "&Select All\tAlt+A", "-", "Find\tCtrl+F",
            "-", "&Cyrillic/Latin\tAlt+C", "ASCII/&Unicode\tAlt+U", "-", "To &Cyrillic\tAlt+R",
            "To &Latin\tAlt+L", "Fix &Keyboard Layout\tAlt+K", "&Passport Latin\tAlt+P"}));
    // Commands without keys keep their plain text, with no tab at the end.
    EXPECT_EQ(Texts(decorated[2].popup), (std::vector<std::string>{"&Toolbar", "Check &Spelling"}));
    EXPECT_EQ(Texts(decorated[3].popup), (std::vector<std::string>{"Help\tF1", "-", "&About"}));
    // Items are compared by position, so decorating must neither add, drop nor move one,
    // separators included.
    for (size_t m = 0; m < menu.size(); ++m) {
        // Equal sizes must hold before the inner loop indexes both popups with the same i.
        ASSERT_EQ(decorated[m].popup.size(), menu[m].popup.size());
        for (size_t i = 0; i < menu[m].popup.size(); ++i) {
            EXPECT_EQ(decorated[m].popup[i].nId, menu[m].popup[i].nId);
            EXPECT_EQ(decorated[m].popup[i].bEnabled, menu[m].popup[i].bEnabled);
        }
    }
    // Item 5 is Paste: Undo, Redo, a separator, Cut and Copy come before it.
    EXPECT_FALSE(decorated[1].popup[5].bEnabled);
    // The resource itself keeps its own texts: only the Qt menus show the keys.
    EXPECT_EQ(MainMenu()[1].popup[4].text, "C&opy");
    // MainMenu() is called afresh here, so this also shows that neither the graying nor the
    // decorating reached the source of the menus.
    EXPECT_EQ(MainMenu()[1].popup[0].text, "&Undo\tCtrl+Z");
}

TEST(MenuKeys, ContextMenuShowsTheKeys) {
    const std::vector<MenuItem> decorated = MenuWithKeys(ContextMenu());
    ASSERT_EQ(decorated.size(), 1u);
    // The context menu is one item with an empty text that holds the real entries in its popup.
    EXPECT_EQ(decorated[0].text, "");
    EXPECT_EQ(Texts(decorated[0].popup),
              (std::vector<std::string>{"&Undo\tCtrl+Z, Alt+Backspace", "&Redo\tCtrl+Y", "-",
                                        "Cu&t\tShift+Del", "C&opy\tCtrl+Ins", "P&aste\tShift+Ins",
                                        "-", "&Select All\tAlt+A", "-", "Find\tCtrl+F", "-",
                                        "&Cyrillic/Latin\tAlt+C", "&ASCII/Unicode\tAlt+U"}));
}

}  // namespace
