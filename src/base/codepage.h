// The Windows-1251 code page: the character of every byte, and the byte of a character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The Unicode character of a Windows-1251 byte. Byte 0x98, which the code page leaves without a
// character, maps to U+0098 so that every byte survives a round trip through UTF-16.
char16_t Cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a Unicode character, if the code page has one (U+0098 gives 0x98).
std::optional<unsigned char> UnicodeToCp1251(char32_t ch);

// The letter of the code page that a base letter followed by a combining mark makes (и + U+0306
// is й, е + U+0308 is ё, г + U+0301 is ѓ, ...), if it has one.
std::optional<unsigned char> PrecomposedCp1251(char32_t base, char32_t mark);

// Code page conversion of whole texts, as the platform's conversion service does it.

// One UTF-16 unit per Windows-1251 byte, in order; zeros included.
std::u16string MultiByteToWide1251(const char* bytes, size_t n);

// UTF-16 to Windows-1251. A base letter followed by a combining mark first becomes the precomposed
// letter where the code page has one (й ё ў ї ѓ ќ and their capitals); a surrogate pair is one
// character. Every character the code page lacks becomes "?" and sets *pDefaultUsed. Zero units
// convert to zero bytes: where a text ends is the caller's business.
std::string WideToMultiByte1251(const char16_t* units, size_t n, bool* pDefaultUsed);

// The same conversion of n UTF-16LE units given as 2n bytes, into out (room for n bytes), for a
// text that may come in pieces: with bMore the last unit is left for the next piece unless the
// unit before it takes it as its mark. Sets *pDefaultUsed when a character is missing (never
// clears it). out may be the units' own bytes: each byte is written only after every unit it
// comes from has been read.
struct Utf16Conversion {
    size_t nUnitsRead;
    size_t nBytesWritten;
};
Utf16Conversion Utf16LeToCp1251(const char* units, size_t n, bool bMore, char* out,
                                bool* pDefaultUsed);

// UTF-8 text as Windows-1251, "?" for what the code page lacks (the program's own texts).
std::string Utf8ToCp1251(const std::string& utf8);
// Windows-1251 text as UTF-8 (menu texts, the user's word list).
std::string Cp1251ToUtf8(const std::string& text);
