// Menu items decorated with the keys of their commands, named from the accelerator table.
#include "resources/menu_keys.h"

#include <algorithm>

#include "platform/constants.h"

namespace {

// Builds the key hints shown in menus out of accelerator entries. MenuWithKeys walks a copy of the
// menu and asks CommandKeysText for each command, which gathers the matching entries, sorts them
// by Rank and has each one named. An empty string means "nothing to show" at every step: a key
// without a name here drops out of the list, and a command left with no names keeps its item text.
std::string KeyName(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
    switch (vk) {
        case VK_BACK:
            return "Backspace";
        case VK_TAB:
            return "Tab";
        case VK_RETURN:
            return "Enter";
        case VK_ESCAPE:
            return "Esc";
        case VK_SPACE:
            return "Space";
        case VK_PRIOR:
            return "PgUp";
        case VK_NEXT:
            return "PgDown";
        case VK_END:
            return "End";
        case VK_HOME:
            return "Home";
        case VK_LEFT:
            return "Left";
        case VK_UP:
            return "Up";
        case VK_RIGHT:
            return "Right";
        case VK_DOWN:
            return "Down";
        case VK_INSERT:
            return "Ins";
        case VK_DELETE:
            return "Del";
        default:
            return "";
    }
}

// The order of a key among a command's keys: Ctrl chords, Alt chords, Shift chords, plain keys.
int Rank(const Accelerator& a) {
    // Ctrl decides first, so Ctrl+Shift chords rank 0 along with plain Ctrl ones.
    return a.ctrl ? 0 : a.alt ? 1 : a.shift ? 2 : 3;
}

}  // namespace

std::string AcceleratorKeyName(const Accelerator& accelerator) {
    const std::string key = KeyName(accelerator.vk);
    // Without this an unnamed key would leave its modifiers dangling, as in "Ctrl+".
    if (key.empty()) return "";
    return std::string(accelerator.ctrl ? "Ctrl+" : "") + (accelerator.alt ? "Alt+" : "") +
           (accelerator.shift ? "Shift+" : "") + key;
}

std::string CommandKeysText(UINT nCommand, const std::vector<Accelerator>& table) {
    std::vector<Accelerator> keys;
    std::copy_if(table.begin(), table.end(), std::back_inserter(keys),
                 [nCommand](const Accelerator& a) { return a.nCommand == nCommand; });
    // The sort must be stable to keep table order within a rank. For undo the table lists
    // Alt+Backspace (rank 1) before Ctrl+Z (rank 0), and sorting swaps them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Accelerator& a, const Accelerator& b) { return Rank(a) < Rank(b); });
    std::string text;
    for (const Accelerator& a : keys) {
        const std::string name = AcceleratorKeyName(a);
        if (name.empty()) continue;
        // Tests the text rather than the position in the list, so a skipped first key leaves no
        // leading comma.
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

std::vector<MenuItem> MenuWithKeys(const std::vector<MenuItem>& menu,
                                   const std::vector<Accelerator>& table) {
    // Works on a copy; the caller's menu keeps its texts.
    std::vector<MenuItem> decorated = menu;
    for (MenuItem& item : decorated) {
        if (item.IsPopup()) {
            item.popup = MenuWithKeys(item.popup, table);
            continue;
        }
        if (item.IsSeparator()) continue;
        const std::string keys = CommandKeysText(item.nId, table);
        if (keys.empty()) continue;
        // Whatever follows a tab is replaced, so decorating a menu twice doesn't double the keys.
        // With no tab, find returns npos and substr keeps the whole text.
        item.text = item.text.substr(0, item.text.find('\t')) + "\t" + keys;
    }
    return decorated;
}
