// The accelerator table; the first entry that matches a key wins, so the order counts. Every entry
// is a virtual-key entry.
#include "resources/accelerators.h"

#include "platform/constants.h"
#include "resources/resource_ids.h"

// Maps key presses to commands by a linear search through one table, which is built on the first
// call and then shared by reference. A row holds the virtual key, the Ctrl, Alt and Shift flags
// and the command. Letters are written in upper case because that is their virtual-key code.
// Several rows may name one command, as Alt+Backspace and Ctrl+Z both do for ID_EDIT_UNDO.
const std::vector<Accelerator>& AcceleratorTable() {
    static const std::vector<Accelerator> table = {
        {'A', false, true, false, ID_EDIT_SELECT_ALL},
        {'C', false, true, false, ID_CYRLAT_TOGGLE},
        {'F', true, false, false, ID_EDIT_FIND},
        {'S', true, false, false, ID_FILE_SAVE},
        {'U', false, true, false, ID_ASCUNI_TOGGLE},
        {VK_BACK, false, true, false, ID_EDIT_UNDO},
        {VK_DELETE, false, false, true, ID_EDIT_CUT},
        {VK_F1, false, false, false, ID_SHOW_HELP},
        {VK_F1 + 5, false, false, false, ID_NEXT_PANE},
        {VK_F1 + 5, false, false, true, ID_PREV_PANE},
        {VK_INSERT, true, false, false, ID_EDIT_COPY},
        {VK_INSERT, false, false, true, ID_EDIT_PASTE},
        {'Y', true, false, false, ID_EDIT_REDO},
        {'Z', true, false, false, ID_EDIT_UNDO},
        {'R', false, true, false, ID_CONVERT_CYRILLIC},
        {'L', false, true, false, ID_CONVERT_LATIN},
        {'K', false, true, false, ID_CONVERT_LAYOUT},
        {'P', false, true, false, ID_CONVERT_PASSPORT},
    };
    return table;
}

std::optional<UINT> TranslateAccelerator(const KeyPress& key) {
    for (const Accelerator& a : AcceleratorTable()) {
        // The modifiers must match exactly, not just include those of the row: Ctrl+Shift+Z
        // doesn't run the Ctrl+Z entry.
        if (a.vk == key.vk && a.ctrl == key.ctrl && a.alt == key.alt && a.shift == key.shift) {
            return a.nCommand;
        }
    }
    return std::nullopt;
}
