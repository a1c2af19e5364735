// The US keyboard as the scenario player types on it: key names, characters and their keys.
#pragma once

#include <optional>
#include <string>

#include "platform/keyboard.h"

// The key that types ch on a US keyboard, with Shift where it needs it; none for other characters.
std::optional<KeyPress> UsKeyForCharacter(char32_t ch);

// A key spec "[Ctrl+][Alt+][Shift+]NAME": NAME is one character or one of Enter Tab Backspace
// Delete Escape Insert Space Left Right Up Down Home End PgUp PgDn F1 … F12. A character that needs
// Shift on a US keyboard brings Shift with it; one the keyboard lacks comes from another layout.
std::optional<KeyPress> ParseKeySpec(const std::string& spec);

// Decodes UTF-8 with the escapes \n \r \t \\ and \uXXXX; none when the text is malformed.
std::optional<std::u32string> DecodeScriptText(const std::string& text);
