// Keyboard translation: which window messages and character codes each key press gives.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/constants.h"

namespace {

// A message as (message, wParam); the key messages' lParam is not used by the view.
using Msg = std::pair<UINT, WPARAM>;

// Fields are filled by position, as in Mods{false, true, true} for Alt+Shift, so their order must
// stay ctrl, shift, alt. The defaults let Key(vk, text) stand for a press with no modifier.
struct Mods {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The key code and the layout's text are given apart because they can disagree: a press may carry
// a code and no text (0), or text and no code.
KeyPress Key(UINT vk, char32_t text, Mods mods = {}) {
    KeyPress k;
    k.vk = vk;
    k.text = text;
    k.ctrl = mods.ctrl;
    k.shift = mods.shift;
    k.alt = mods.alt;
    return k;
}

// Keeps the messages in the order TranslateKeyDown returned them, so that one EXPECT_EQ checks
// their number, their order and both values.
std::vector<Msg> Down(const KeyPress& key) {
    std::vector<Msg> out;
    for (const auto& m : TranslateKeyDown(key))
        out.emplace_back(m.message, m.wParam);
    return out;
}

// Expects a key that types nothing: an added WM_CHAR makes the vectors differ and fails the case.
std::vector<Msg> KeyDownOnly(UINT vk) {
    return {{WM_KEYDOWN, vk}};
}
// WM_KEYDOWN carries the key code and comes first; the WM_CHAR after it carries the character.
// Ctrl+C is {WM_KEYDOWN, 'C'}, {WM_CHAR, 3}.
std::vector<Msg> WithChar(UINT vk, WPARAM ch) {
    return {{WM_KEYDOWN, vk}, {WM_CHAR, ch}};
}

constexpr Mods kCtrl{true, false, false};
constexpr Mods kShift{false, true, false};
constexpr Mods kCtrlShift{true, true, false};
constexpr Mods kAlt{false, false, true};

struct KeyCase {
    std::string name;
    KeyPress key;
    std::vector<Msg> expected;
};

}  // namespace

// Runs 26 letters with 4 texts and 2 modifier sets, 208 presses. The expected code depends on the
// key alone, so shortcuts keep working under a layout that types other letters.
TEST(TranslateKeyDown, CtrlLetterGivesItsControlCodeWhateverTheLayoutTypes) {
    for (UINT vk = 'A'; vk <= 'Z'; ++vk) {
        // 'A' gives 1 and 'Z' gives 26; for 'S' it is 83 - 65 + 1 = 19.
        const UINT code = vk - 'A' + 1;
        // What the layout makes of the key: nothing, the Latin letter, the control code itself,
        // or a Cyrillic letter of a Russian layout.
        for (const char32_t text : {char32_t{0}, char32_t{vk + 32}, char32_t{code}, U'ф'}) {
            // Shift held along with Ctrl must not change the control code.
            for (const Mods mods : {kCtrl, kCtrlShift}) {
                // Names the press in a failure message. The text is printed as a number because it
                // may be 0 or a control code.
                SCOPED_TRACE(std::string(1, static_cast<char>(vk)) + " shift " +
                             std::to_string(mods.shift) + " text " +
                             std::to_string(static_cast<unsigned>(text)));
                EXPECT_EQ(Down(Key(vk, text, mods)), WithChar(vk, code));
            }
        }
    }
}

// The text alone does not decide the result. Text 0x7F gives character 127 with Ctrl+Backspace but
// none with Delete; Shift+Tab has text 0 and still gives 9, while Ctrl+Tab has a tab as text and
// gives no character. A change to the translation has to keep these pairs apart.
TEST(TranslateKeyDown, KeysAndTheirCharacters) {
    const std::vector<KeyCase> cases = {
        {"Enter", Key(VK_RETURN, U'\r'), WithChar(VK_RETURN, 13)},
        {"Shift+Enter", Key(VK_RETURN, U'\r', kShift), WithChar(VK_RETURN, 13)},
        {"Ctrl+Enter", Key(VK_RETURN, U'\n', kCtrl), WithChar(VK_RETURN, 10)},
        {"Backspace", Key(VK_BACK, U'\b'), WithChar(VK_BACK, 8)},
        {"Ctrl+Backspace", Key(VK_BACK, 0x7F, kCtrl), WithChar(VK_BACK, 127)},
        {"Tab", Key(VK_TAB, U'\t'), WithChar(VK_TAB, 9)},
        {"Shift+Tab", Key(VK_TAB, 0, kShift), WithChar(VK_TAB, 9)},
        {"Ctrl+Tab", Key(VK_TAB, U'\t', kCtrl), KeyDownOnly(VK_TAB)},
        {"Escape", Key(VK_ESCAPE, 0x1B), WithChar(VK_ESCAPE, 27)},
        {"Delete", Key(VK_DELETE, 0x7F), KeyDownOnly(VK_DELETE)},
        {"Ctrl+Delete", Key(VK_DELETE, 0x7F, kCtrl), KeyDownOnly(VK_DELETE)},
        {"Left", Key(VK_LEFT, 0), KeyDownOnly(VK_LEFT)},
        {"Shift+Right", Key(VK_RIGHT, 0, kShift), KeyDownOnly(VK_RIGHT)},
        {"Ctrl+Up", Key(VK_UP, 0, kCtrl), KeyDownOnly(VK_UP)},
        {"Down", Key(VK_DOWN, 0), KeyDownOnly(VK_DOWN)},
        {"Home", Key(VK_HOME, 0), KeyDownOnly(VK_HOME)},
        {"Ctrl+PgDn", Key(VK_NEXT, 0, kCtrl), KeyDownOnly(VK_NEXT)},
        {"Insert", Key(VK_INSERT, 0), KeyDownOnly(VK_INSERT)},
        {"F1", Key(VK_F1, 0), KeyDownOnly(VK_F1)},
        {"F12", Key(VK_F12, 0), KeyDownOnly(VK_F12)},
        {"Shift", Key(VK_SHIFT, 0, kShift), KeyDownOnly(VK_SHIFT)},
        {"Ctrl", Key(VK_CONTROL, 0, kCtrl), KeyDownOnly(VK_CONTROL)},
        // Printable characters become their Windows-1251 bytes.
        {"q", Key('Q', U'q'), WithChar('Q', 'q')},
        {"Shift+q", Key('Q', U'Q', kShift), WithChar('Q', 'Q')},
        {"space", Key(VK_SPACE, U' '), WithChar(VK_SPACE, 0x20)},
        {"1", Key('1', U'1'), WithChar('1', '1')},
        {"semicolon", Key(VK_OEM_1, U';'), WithChar(VK_OEM_1, ';')},
        // A Russian layout types Cyrillic bytes directly.
        {"zhe without a key code", Key(0, U'ж'), WithChar(0, 0xE6)},
        {"short i on the q key", Key('Q', U'й'), WithChar('Q', 0xE9)},
        {"capital yo", Key(0xC0, U'Ё', kShift), WithChar(0xC0, 0xA8)},
        {"numero sign", Key('3', U'№', kShift), WithChar('3', 0xB9)},
        // A character the code page lacks types nothing.
        {"e acute", Key(0, U'é'), KeyDownOnly(0)},
        {"CJK", Key(0, U'中'), KeyDownOnly(0)},
        {"emoji", Key(0, U'\U0001F600'), KeyDownOnly(0)},
        // Alt chords are system keys and type nothing.
        {"Alt+F", Key('F', U'f', kAlt), {{WM_SYSKEYDOWN, 'F'}}},
        {"Alt+Shift+A", Key('A', U'A', Mods{false, true, true}), {{WM_SYSKEYDOWN, 'A'}}},
        {"Alt+Enter", Key(VK_RETURN, U'\r', kAlt), {{WM_SYSKEYDOWN, VK_RETURN}}},
        {"Alt+Backspace", Key(VK_BACK, U'\b', kAlt), {{WM_SYSKEYDOWN, VK_BACK}}},
        {"Alt+Left", Key(VK_LEFT, 0, kAlt), {{WM_SYSKEYDOWN, VK_LEFT}}},
        {"Alt+F4", Key(VK_F1 + 3, 0, kAlt), {{WM_SYSKEYDOWN, VK_F1 + 3}}},
        {"Alt itself", Key(VK_MENU, 0, kAlt), {{WM_SYSKEYDOWN, VK_MENU}}},
        {"Alt itself, flag not yet set", Key(VK_MENU, 0), {{WM_SYSKEYDOWN, VK_MENU}}},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so that one wrong key does not hide the cases after it; the
        // name tells which row failed.
        EXPECT_EQ(Down(c.key), c.expected) << c.name;
    }
}

// Either condition is enough for WM_SYSKEYUP: the alt flag, whatever the key, or the key being
// VK_MENU. Releasing Alt may arrive with the flag already false, and must still match the
// WM_SYSKEYDOWN its press gave.
TEST(TranslateKeyUp, SystemKeyUpWithAltOrForAltItself) {
    struct UpCase {
        UINT vk;
        bool alt;
        UINT message;
    };
    const UpCase cases[] = {
        {'A', false, WM_KEYUP},       {VK_SHIFT, false, WM_KEYUP},   {VK_CONTROL, false, WM_KEYUP},
        {VK_RETURN, false, WM_KEYUP}, {'A', true, WM_SYSKEYUP},      {VK_SHIFT, true, WM_SYSKEYUP},
        {VK_MENU, true, WM_SYSKEYUP}, {VK_MENU, false, WM_SYSKEYUP},
    };
    for (const auto& c : cases) {
        const WindowMessage m = TranslateKeyUp(c.vk, c.alt);
        EXPECT_EQ(m.message, c.message) << "vk " << c.vk << " alt " << c.alt;
        // The key code passes through unchanged in both kinds of message.
        EXPECT_EQ(m.wParam, c.vk) << "vk " << c.vk << " alt " << c.alt;
    }
}
