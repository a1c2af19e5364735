// The Windows-1251 code page: known characters, the round trip of every byte, missing characters.
#include "base/codepage.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Known {
    char32_t ch;
    unsigned char byte;
};

constexpr Known kKnown[] = {
    {0x0000, 0x00}, {0x0041, 0x41}, {0x007F, 0x7F},  // ASCII is itself
    {0x0402, 0x80},                                  // Ђ
    {0x201A, 0x82},                                  // ‚
    {0x2026, 0x85},                                  // …
    {0x20AC, 0x88},                                  // €
    {0x2013, 0x96},                                  // –
    {0x2014, 0x97},                                  // —
    {0x0098, 0x98},                                  // the code page's hole, kept as U+0098
    {0x2122, 0x99},                                  // ™
    {0x00A0, 0xA0},                                  // no-break space
    {0x040E, 0xA1},                                  // Ў
    {0x0490, 0xA5},                                  // Ґ
    {0x0401, 0xA8},                                  // Ё
    {0x0404, 0xAA},                                  // Є
    {0x00AB, 0xAB},                                  // «
    {0x0406, 0xB2},                                  // І
    {0x0491, 0xB4},                                  // ґ
    {0x0451, 0xB8},                                  // ё
    {0x2116, 0xB9},                                  // №
    {0x00BB, 0xBB},                                  // »
    {0x0457, 0xBF},                                  // ї
    {0x0410, 0xC0},                                  // А
    {0x042F, 0xDF},                                  // Я
    {0x0430, 0xE0},                                  // а
    {0x044F, 0xFF},                                  // я
};

}  // namespace

TEST(Codepage, KnownCharactersBothWays) {
    for (const auto& k : kKnown) {
        SCOPED_TRACE(static_cast<int>(k.byte));
        EXPECT_EQ(static_cast<char32_t>(Cp1251ToUnicode(k.byte)), k.ch);
        EXPECT_EQ(UnicodeToCp1251(k.ch), std::optional<unsigned char>(k.byte));
    }
}

TEST(Codepage, EveryByteRoundTrips) {
    for (int b = 0; b <= 255; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(byte)), std::optional<unsigned char>(byte))
            << "byte " << b;
    }
}

TEST(Codepage, CharactersTheCodePageLacksHaveNoByte) {
    // é, a CJK character, an emoji, a C1 control other than U+0098, and characters beyond the
    // Basic Multilingual Plane whose low 16 bits name a Cyrillic letter.
    for (const char32_t ch :
         {char32_t{0x00E9}, char32_t{0x4E2D}, char32_t{0x1F600}, char32_t{0x0080}, char32_t{0x0099},
          char32_t{0x10401}, char32_t{0x10410}, char32_t{0xFFFD}}) {
        EXPECT_EQ(UnicodeToCp1251(ch), std::nullopt)
            << "U+" << std::hex << static_cast<unsigned>(ch);
    }
}
