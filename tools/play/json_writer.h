// Small JSON output helpers for the scenario player's one-line dumps.
#pragma once

#include <string>
#include <string_view>

// Appends s, UTF-8, as a JSON string; control and C1 characters are escaped as \uXXXX.
void AppendJsonString(std::string& out, const std::string& utf8);

// Appends one Unicode character to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t ch);

// UTF-16 as UTF-8, surrogate pairs joined; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& units);

// UTF-32 as UTF-16, with surrogate pairs for characters above U+FFFF.
std::u16string Utf32ToUtf16(const std::u32string& chars);

// The text of a Windows-1251 line as UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
