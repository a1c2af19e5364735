// US keyboard layout tables and the player's key-spec and text parsing.
#include "us_keyboard.h"

#include <cstring>

#include "platform/constants.h"

namespace {

// Turns script text into key presses and characters by way of two constant US-layout tables. A key
// spec loses its modifier prefixes first; the rest is then tried as a named key, as a function
// key, and last as a single character decoded by DecodeScriptText and looked up by
// UsKeyForCharacter. Shift is applied at the end, so that the reported text agrees with the final
// modifier state. Nothing is kept between calls, and malformed input gives an empty optional.
struct PunctuationKey {
    char plain;
    char shifted;
    UINT vk;
};

constexpr PunctuationKey kPunctuation[] = {
    {'1', '!', '1'},           {'2', '@', '2'},          {'3', '#', '3'},
    {'4', '$', '4'},           {'5', '%', '5'},          {'6', '^', '6'},
    {'7', '&', '7'},           {'8', '*', '8'},          {'9', '(', '9'},
    {'0', ')', '0'},           {'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS},
    {'[', '{', VK_OEM_4},      {']', '}', VK_OEM_6},     {'\\', '|', VK_OEM_5},
    {';', ':', VK_OEM_1},      {'\'', '"', VK_OEM_7},    {',', '<', VK_OEM_COMMA},
    {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},     {'`', '~', VK_OEM_3},
    {' ', ' ', VK_SPACE},
};

// A text of 0 marks a key that types no character, such as an arrow key.
struct NamedKey {
    const char* name;
    UINT vk;
    char32_t text;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN, U'\r'}, {"Tab", VK_TAB, U'\t'},
    {"Backspace", VK_BACK, 8},   {"Delete", VK_DELETE, 0x7F},
    {"Escape", VK_ESCAPE, 27},   {"Insert", VK_INSERT, 0},
    {"Space", VK_SPACE, U' '},   {"Left", VK_LEFT, 0},
    {"Right", VK_RIGHT, 0},      {"Up", VK_UP, 0},
    {"Down", VK_DOWN, 0},        {"Home", VK_HOME, 0},
    {"End", VK_END, 0},          {"PgUp", VK_PRIOR, 0},
    {"PgDn", VK_NEXT, 0},
};

}  // namespace

std::optional<KeyPress> UsKeyForCharacter(char32_t ch) {
    KeyPress key;
    if (ch >= 'a' && ch <= 'z') {
        key.vk = static_cast<UINT>(ch - 'a' + 'A');
        key.text = ch;
        return key;
    }
    if (ch >= 'A' && ch <= 'Z') {
        key.vk = static_cast<UINT>(ch);
        key.shift = true;
        key.text = ch;
        return key;
    }
    for (const auto& p : kPunctuation) {
        if (ch == static_cast<unsigned char>(p.plain) ||
            ch == static_cast<unsigned char>(p.shifted)) {
            key.vk = p.vk;
            // Space has the same character in both columns, so comparing with plain leaves it
            // unshifted.
            key.shift = ch != static_cast<unsigned char>(p.plain);
            key.text = ch;
            return key;
        }
    }
    return std::nullopt;
}

std::optional<KeyPress> ParseKeySpec(const std::string& spec) {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::string name = spec;
    for (;;) {
        // The strict size test keeps at least one character for the name: "Ctrl++" leaves "+",
        // while a bare "Ctrl+" is not stripped and is later rejected as five characters. Prefixes
        // are case-sensitive and may come in any order or repeat.
        if (name.size() > 5 && name.compare(0, 5, "Ctrl+") == 0) {
            ctrl = true;
            name.erase(0, 5);
        } else if (name.size() > 4 && name.compare(0, 4, "Alt+") == 0) {
            alt = true;
            name.erase(0, 4);
        } else if (name.size() > 6 && name.compare(0, 6, "Shift+") == 0) {
            shift = true;
            name.erase(0, 6);
        } else {
            break;
        }
    }
    KeyPress key;
    bool found = false;
    for (const auto& named : kNamedKeys) {
        if (name == named.name) {
            key.vk = named.vk;
            key.text = named.text;
            found = true;
        }
    }
    // A lone "F" is too short for this branch and is handled as the letter below. "F12" gives n =
    // 12 and so VK_F1 + 11; "F13" ends up rejected as three characters.
    if (!found && name.size() >= 2 && name[0] == 'F') {
        char* end = nullptr;
        const long n = std::strtol(name.c_str() + 1, &end, 10);
        if (*end == '\0' && n >= 1 && n <= 12) {
            key.vk = VK_F1 + static_cast<UINT>(n - 1);
            found = true;
        }
    }
    if (!found) {
        const auto chars = DecodeScriptText(name);
        // An empty name decodes to an empty string, not to a failure, so the size test is what
        // rejects it.
        if (!chars || chars->size() != 1) return std::nullopt;
        char32_t ch = (*chars)[0];
        // A letter names its key; Shift decides the case.
        if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
        if (const auto us = UsKeyForCharacter(ch)) {
            key = *us;
        } else {
            key.vk = 0;  // a key of another layout, known only by the character it types
            key.text = ch;
        }
    }
    key.ctrl = ctrl;
    key.alt = alt;
    // Keeps the Shift that the character itself needs: "!" has it without any prefix.
    key.shift = key.shift || shift;
    if (key.text >= 'a' && key.text <= 'z' && key.shift) key.text = key.text - 'a' + 'A';
    // "Shift+1" becomes '!' here, whereas "!" already carries its shifted text, matches no plain
    // entry and stays as it is.
    if (key.shift) {
        for (const auto& p : kPunctuation) {
            if (key.text == static_cast<unsigned char>(p.plain)) {
                key.text = static_cast<unsigned char>(p.shifted);
                break;
            }
        }
    }
    return key;
}

std::optional<std::u32string> DecodeScriptText(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' && i + 1 < text.size()) {
            const char e = text[i + 1];
            if (e == 'n' || e == 'r' || e == 't' || e == '\\') {
                out += e == 'n' ? U'\n' : e == 'r' ? U'\r' : e == 't' ? U'\t' : U'\\';
                i += 2;
                continue;
            }
            if (e == 'u' && i + 6 <= text.size()) {
                char32_t value = 0;
                for (size_t k = i + 2; k < i + 6; ++k) {
                    const char h = text[k];
                    const char* digits = "0123456789abcdef0123456789ABCDEF";
                    const char* at = std::strchr(digits, h);
                    // strchr also finds the string's terminator, so a NUL character has to be
                    // refused separately.
                    if (!at || h == '\0') return std::nullopt;
                    // The digits appear twice, in 16-character halves, so the remainder is the
                    // digit's value: 'a' at 10 and 'A' at 26 both give 10.
                    value = value * 16 + static_cast<char32_t>((at - digits) % 16);
                }
                out += value;
                i += 6;
                continue;
            }
        }
        // UTF-8.
        int extra = 0;
        char32_t value = c;
        if (c >= 0xF0 && c < 0xF8) {
            extra = 3;
            value = c & 0x07;
        } else if (c >= 0xE0) {
            extra = 2;
            value = c & 0x0F;
        } else if (c >= 0xC0) {
            extra = 1;
            value = c & 0x1F;
        } else if (c >= 0x80) {
            return std::nullopt;
        }
        // Bytes from 0xF8 up also enter the 0xE0 branch above, so they must be refused before its
        // length is used.
        if (c >= 0xF8) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) return std::nullopt;
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            value = (value << 6) | (cc & 0x3F);
        }
        out += value;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
