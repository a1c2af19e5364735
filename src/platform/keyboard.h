// Keyboard translation shared by every backend: a key press becomes the view's window messages.
#pragma once

#include <vector>

#include "base/types.h"

// One key press as the backend saw it.
struct KeyPress {
    UINT vk = 0;        // virtual-key code of the key (letters and digits: upper-case ASCII)
    bool ctrl = false;  // modifiers held when the key went down
    bool alt = false;
    bool shift = false;
    char32_t text = 0;  // the character the active keyboard layout makes of it, 0 for none
};

struct WindowMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The messages of a key going down: WM_KEYDOWN with the virtual-key code, then WM_CHAR with a
// Windows-1251 byte or control code when the key types one. Ctrl+letter gives the control code
// 1 … 26 of the key's letter whatever the layout; Ctrl+Enter 10, Enter 13, Backspace 8,
// Ctrl+Backspace 127, Tab and Shift+Tab 9, Escape 27; a character the code page lacks types
// nothing. Keys pressed with Alt are system keys: WM_SYSKEYDOWN and no character.
std::vector<WindowMessage> TranslateKeyDown(const KeyPress& key);

// The message of a key going up: WM_KEYUP, or WM_SYSKEYUP while Alt is held or for Alt itself.
WindowMessage TranslateKeyUp(UINT vk, bool alt);
