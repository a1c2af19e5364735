// Virtual-key codes from Qt keys. Under a Russian layout letter keys report their Cyrillic
// letter; the key's Latin letter comes from its place on the keyboard, so that Ctrl chords and
// accelerators work under any layout, as they do on the platform.
#include "platform/qt/qt_keyboard.h"

#include <QString>

#include "platform/constants.h"

namespace {

// Cyrillic capitals by their key on the standard Russian layout: ЙЦУКЕН over QWERTY.
UINT LatinKeyOfCyrillic(char32_t ch) {
    static const char16_t kCyrillic[] = u"ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ";
    for (int i = 0; i < 26; ++i) {
        if (kCyrillic[i] == ch) return static_cast<UINT>('A' + i);
    }
    return 0;
}

struct KeyMapping {
    int qtKey;
    UINT vk;
};

constexpr KeyMapping kKeys[] = {
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

}  // namespace

UINT VirtualKeyFromQt(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const auto& mapping : kKeys) {
        if (mapping.qtKey == key) return mapping.vk;
    }
    // Shifted digits on a US keyboard report the symbol.
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d) {
        if (key == kShiftedDigits[d]) return static_cast<UINT>('0' + d);
    }
    // A Cyrillic letter key: its upper-case code point, or its lower-case text.
    if (const UINT latin = LatinKeyOfCyrillic(static_cast<char32_t>(key))) return latin;
    const QString text = event.text();
    if (text.size() == 1) {
        if (const UINT latin = LatinKeyOfCyrillic(text.at(0).toUpper().unicode())) return latin;
    }
    return 0;
}

std::optional<KeyPress> KeyPressFromQt(const QKeyEvent& event) {
    KeyPress press;
    press.vk = VirtualKeyFromQt(event);
    const Qt::KeyboardModifiers mods = event.modifiers();
    press.ctrl = (mods & Qt::ControlModifier) != 0;
    press.alt = (mods & Qt::AltModifier) != 0;
    press.shift = (mods & Qt::ShiftModifier) != 0 || event.key() == Qt::Key_Backtab;
    // The modifier keys' own presses carry their flag already held, as on the platform.
    if (press.vk == VK_CONTROL) press.ctrl = true;
    if (press.vk == VK_SHIFT) press.shift = true;
    const QString text = event.text();
    // Under Ctrl the text holds a control code (or nothing under a synthetic event): the
    // translation takes the code from the key instead.
    if (!press.ctrl && text.size() >= 1) {
        const QChar first = text.at(0);
        if (first.isHighSurrogate() && text.size() >= 2) {
            press.text = QChar::surrogateToUcs4(first, text.at(1));
        } else {
            press.text = first.unicode();
        }
    }
    if (press.vk == 0 && press.text == 0) return std::nullopt;
    return press;
}
