// Lowering table and the backward search within a line.
#include "dialogs/search_rules.h"

#include <array>

namespace {

std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b + 32);
    for (int b = 0xC0; b <= 0xDF; ++b)
        table[static_cast<size_t>(b)] = static_cast<unsigned char>(b + 32);
    // Capitals outside А-Я and their small letters.
    const unsigned char pairs[][2] = {
        {0x80, 0x90},  // Ђ ђ
        {0x81, 0x83},  // Ѓ ѓ
        {0x8A, 0x9A},  // Љ љ
        {0x8C, 0x9C},  // Њ њ
        {0x8D, 0x9D},  // Ќ ќ
        {0x8E, 0x9E},  // Ћ ћ
        {0x8F, 0x9F},  // Џ џ
        {0xA1, 0xA2},  // Ў ў
        {0xA3, 0xBC},  // Ј ј
        {0xA5, 0xB4},  // Ґ ґ
        {0xA8, 0xB8},  // Ё ё
        {0xAA, 0xBA},  // Є є
        {0xAF, 0xBF},  // Ї ї
        {0xB2, 0xB3},  // І і
        {0xBD, 0xBE},  // Ѕ ѕ
    };
    for (const auto& pair : pairs)
        table[pair[0]] = pair[1];
    return table;
}

}  // namespace

unsigned char LowerCp1251(unsigned char byte) {
    static const std::array<unsigned char, 256> table = MakeLowerTable();
    return table[byte];
}

CString LowerCp1251(const CString& text) {
    CString lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(LowerCp1251(static_cast<unsigned char>(c)));
    return lowered;
}

int FindBackwardInLine(const CString& line, const CString& pattern, int nCol) {
    // The rightmost occurrence that ends at or before nCol is the first one of the reversed
    // pattern in the reversed line from position length - nCol.
    const int length = static_cast<int>(line.size());
    const int size = static_cast<int>(pattern.size());
    if (nCol > length) nCol = length;
    if (size > nCol) return -1;
    const size_t at = line.rfind(pattern, static_cast<size_t>(nCol - size));
    return at == CString::npos ? -1 : static_cast<int>(at) + size;
}
