// Keyboard translation: virtual-key and character rules, as a Windows keyboard driver applies them.
#include "platform/keyboard.h"

#include <optional>

#include "base/codepage.h"
#include "platform/constants.h"

namespace {

// The character code a key types, if any.
std::optional<unsigned> CharacterOf(const KeyPress& key) {
    if (key.ctrl) {
        if (key.vk >= 'A' && key.vk <= 'Z') return key.vk - 'A' + 1;
        if (key.vk == VK_RETURN) return 10u;
        if (key.vk == VK_BACK) return 127u;
        if (key.vk == VK_SPACE) return 0x20u;
        // Ctrl with Tab, Escape, digits or punctuation types nothing the editor could use.
        return std::nullopt;
    }
    switch (key.vk) {
        case VK_RETURN:
            return 13u;
        case VK_BACK:
            return 8u;
        case VK_TAB:
            return 9u;
        case VK_ESCAPE:
            return 27u;
        default:
            break;
    }
    if (key.text < 0x20 || key.text == 0x7F) return std::nullopt;
    if (const auto byte = UnicodeToCp1251(key.text)) return *byte;
    return std::nullopt;
}

}  // namespace

std::vector<WindowMessage> TranslateKeyDown(const KeyPress& key) {
    if (key.alt || key.vk == VK_MENU) return {{WM_SYSKEYDOWN, key.vk, 0}};
    std::vector<WindowMessage> messages{{WM_KEYDOWN, key.vk, 0}};
    if (const auto ch = CharacterOf(key)) messages.push_back({WM_CHAR, *ch, 0});
    return messages;
}

WindowMessage TranslateKeyUp(UINT vk, bool alt) {
    return {alt || vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP, vk, 0};
}
