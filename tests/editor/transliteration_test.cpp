// The control-code rule and both transliteration tables, over every key.
#include "editor/transliteration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A Latin letter key with the Windows-1251 bytes it types plain and with Shift in Cyrillic mode.
struct MainKey {
    char key;
    unsigned char plain;
    unsigned char shifted;
};

// All 26 Latin letters are listed, since the tests below take this table as the full set of keys.
// The x row holds the ASCII codes of x and X themselves.
constexpr MainKey kMainTable[] = {
    {'q', 0xFC, 0xDC}, {'w', 0xF8, 0xD8}, {'e', 0xE5, 0xC5}, {'r', 0xF0, 0xD0}, {'t', 0xF2, 0xD2},
    {'y', 0xE9, 0xC9}, {'u', 0xF3, 0xD3}, {'i', 0xE8, 0xC8}, {'o', 0xEE, 0xCE}, {'p', 0xEF, 0xCF},
    {'a', 0xE0, 0xC0}, {'s', 0xF1, 0xD1}, {'d', 0xE4, 0xC4}, {'f', 0xF4, 0xD4}, {'g', 0xE3, 0xC3},
    {'h', 0xF5, 0xD5}, {'j', 0xE6, 0xC6}, {'k', 0xEA, 0xCA}, {'l', 0xEB, 0xCB}, {'z', 0xE7, 0xC7},
    {'x', 0x78, 0x58}, {'c', 0xF6, 0xD6}, {'v', 0xE2, 0xC2}, {'b', 0xE1, 0xC1}, {'n', 0xED, 0xCD},
    {'m', 0xEC, 0xCC},
};

// The Ctrl chords: ъ щ э ю ы ё я ч and their capitals; Ctrl+Shift+o gives Ё (0xA8), not 0xB8 - 32.
constexpr MainKey kCtrlTable[] = {
    {'q', 0xFA, 0xDA}, {'w', 0xF9, 0xD9}, {'e', 0xFD, 0xDD}, {'u', 0xFE, 0xDE},
    {'i', 0xFB, 0xDB}, {'o', 0xB8, 0xA8}, {'a', 0xFF, 0xDF}, {'c', 0xF7, 0xD7},
};

// Transliterate changes its first argument in place; this wrapper works on a copy and returns it,
// so a call fits inside an expectation.
UINT Translit(UINT ch, bool bCyrillic, bool bCtrl) {
    Transliterate(ch, bCyrillic, bCtrl);
    return ch;
}

// With Shift held, the character routine hands the transliteration the capital Latin letter.
UINT Capital(char key) {
    // Valid for lowercase Latin letters only: 'q' is 113, and 113 - 32 is 81, 'Q'.
    return static_cast<UINT>(static_cast<unsigned char>(key) - 32);
}

// Compares the whole value, not just its low byte, which is enough for the 0 to 255 loop that uses
// it.
bool IsAsciiLetter(UINT c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns null for a letter without a chord of its own, which is how the test of the other letters
// picks its keys.
const MainKey* FindCtrlKey(char key) {
    for (const auto& k : kCtrlTable) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

}  // namespace

TEST(DecodeCtrlChar, ControlCodesBecomeTheirLetters) {
    // Code 3 gives 0x63, 'c'; the ends of the range are 1 for 'a' and 26 for 'z'.
    for (UINT code = 1; code <= 26; ++code)
        EXPECT_EQ(DecodeCtrlChar(code), std::optional<UINT>(code + 0x60)) << code;
}

TEST(DecodeCtrlChar, OtherCodesAreNotDecoded) {
    // Zero lies just below the letter codes and 27 just above. The low bytes of 1001 and 1002 are
    // 0xE9 and 0xEA, so they stay out of the range even when only the low byte is read.
    std::vector<UINT> codes = {0, 1001, 1002};
    for (UINT code = 27; code <= 255; ++code)
        codes.push_back(code);
    for (const UINT code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(DecodeCtrlChar(code), std::nullopt);
    }
}

TEST(DecodeCtrlChar, ReadsOnlyTheLowByteAndKeepsTheUpperBytes) {
    // The low byte 3 becomes 0x63 and the rest stays, giving 0x12363.
    EXPECT_EQ(DecodeCtrlChar(0x12300 | 3u), std::optional<UINT>(0x12300u | 'c'));
}

TEST(DecodeCtrlChord, ShiftGivesTheCapitalOfADecodedLetterOnly) {
    // Shift takes 32 off a decoded letter, and the upper bytes survive: 0x103 becomes 0x143. Codes
    // that do not decode stay without a letter, with Shift or not.
    const struct {
        UINT ch;
        bool bShift;
        std::optional<UINT> letter;
    } cases[] = {
        {1, false, 'a'},
        {1, true, 'A'},
        {26, true, 'Z'},
        {0x100 | 3u, true, 0x100u | 'C'},
        {27, true, std::nullopt},
        {0, true, std::nullopt},
        {1001, true, std::nullopt},  // 1001: the internal Delete code
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCtrlChord(c.ch, c.bShift), c.letter) << c.ch << " " << c.bShift;
}

TEST(Transliterate, MainTableInCyrillicMode) {
    for (const auto& k : kMainTable) {
        SCOPED_TRACE(std::string(1, k.key));
        EXPECT_EQ(Translit(static_cast<UINT>(k.key), true, false), k.plain);
        EXPECT_EQ(Translit(Capital(k.key), true, false), k.shifted);
    }
}

TEST(Transliterate, CtrlTableWithAndWithoutShift) {
    for (const auto& k : kCtrlTable) {
        SCOPED_TRACE(std::string(1, k.key));
        // The chord table wins over the main one while Ctrl is held: 'q' gives 0xFA here but 0xFC
        // without Ctrl.
        EXPECT_EQ(Translit(static_cast<UINT>(k.key), true, true), k.plain);
        EXPECT_EQ(Translit(Capital(k.key), true, true), k.shifted);
    }
}

TEST(Transliterate, CtrlChordOfOtherLettersTypesThePlainLetter) {
    int tested = 0;
    for (const auto& k : kMainTable) {
        // Letters with their own chord are skipped, as the main table does not apply to them under
        // Ctrl.
        if (FindCtrlKey(k.key) != nullptr) continue;
        SCOPED_TRACE(std::string(1, k.key));
        EXPECT_EQ(Translit(static_cast<UINT>(k.key), true, true), k.plain);
        EXPECT_EQ(Translit(Capital(k.key), true, true), k.shifted);
        ++tested;
    }
    // 26 letters less the 8 chords. The count keeps the test from passing with too few keys tried,
    // and must change along with the chord table.
    EXPECT_EQ(tested, 18);
}

TEST(Transliterate, XStaysLatinWithAndWithoutCtrl) {
    for (const bool ctrl : {false, true}) {
        EXPECT_EQ(Translit('x', true, ctrl), static_cast<UINT>('x'));
        EXPECT_EQ(Translit('X', true, ctrl), static_cast<UINT>('X'));
    }
}

TEST(Transliterate, LatinModeChangesNothing) {
    for (UINT c = 0; c <= 255; ++c) {
        // Without Cyrillic mode the Ctrl flag must have no effect either.
        for (const bool ctrl : {false, true}) {
            EXPECT_EQ(Translit(c, false, ctrl), c) << "byte " << c << " ctrl " << ctrl;
        }
    }
}

TEST(Transliterate, NonLettersPassUnchangedInCyrillicMode) {
    // Digits, punctuation, control codes, the bytes around the letter ranges and 0x80 … 0xFF.
    for (UINT c = 0; c <= 255; ++c) {
        // ASCII letters are left to the table tests. The bytes still covered include the Cyrillic
        // results, so a character already transliterated passes a second time unchanged.
        if (IsAsciiLetter(c)) continue;
        for (const bool ctrl : {false, true}) {
            EXPECT_EQ(Translit(c, true, ctrl), c) << "byte " << c << " ctrl " << ctrl;
        }
    }
}

TEST(Transliterate, UpperBytesAreNeverChanged) {
    // The low byte is zero, so OR puts the character there untouched: 0xABCD71 goes in for 'q' and
    // 0xABCDFC comes out.
    constexpr UINT kHigh = 0xABCD00;
    EXPECT_EQ(Translit(kHigh | 'q', true, false), kHigh | 0xFCu);
    EXPECT_EQ(Translit(kHigh | 'O', true, true), kHigh | 0xA8u);
    EXPECT_EQ(Translit(kHigh | 'Q', false, true), kHigh | 'Q');
    EXPECT_EQ(Translit(kHigh | '1', true, false), kHigh | '1');
    // The internal codes for Delete (1001) and Enter (1002) have low bytes above 0x7F.
    EXPECT_EQ(Translit(1001, true, false), 1001u);
    // Tried with Ctrl as well: 1002 is 0x3EA, and its low byte 0xEA is no Latin letter, so neither
    // table applies.
    EXPECT_EQ(Translit(1002, true, true), 1002u);
}
