// Windows-1251 table: bytes 0x00-0x7F are ASCII, 0xC0-0xFF are А-я, the rest is listed here.
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<char16_t, 64> kHighHalf = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    // 0x90
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// (character, byte) for 0x80-0xBF, sorted by character, for the reverse lookup.
using ReversePair = std::pair<char16_t, unsigned char>;
std::array<ReversePair, 64> MakeReverse() {
    std::array<ReversePair, 64> pairs{};
    for (int i = 0; i < 64; ++i) {
        pairs[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

char16_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kHighHalf[byte - 0x80];
}

std::optional<unsigned char> UnicodeToCp1251(char32_t ch) {
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
    static const std::array<ReversePair, 64> reverse = MakeReverse();
    if (ch > 0xFFFF) return std::nullopt;
    const auto it = std::lower_bound(reverse.begin(), reverse.end(),
                                     ReversePair{static_cast<char16_t>(ch), 0});
    if (it != reverse.end() && it->first == ch) return it->second;
    return std::nullopt;
}
