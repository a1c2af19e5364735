// The Windows-1251 code page: the character of every byte, and the byte of a character.
#pragma once

#include <optional>

// The Unicode character of a Windows-1251 byte. Byte 0x98, which the code page leaves without a
// character, maps to U+0098 so that every byte survives a round trip through UTF-16.
char16_t Cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a Unicode character, if the code page has one (U+0098 gives 0x98).
std::optional<unsigned char> UnicodeToCp1251(char32_t ch);
