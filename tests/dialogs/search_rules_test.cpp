// The search rules as tables: Windows-1251 lowering of every byte, the backward search within one
// line, and the shape of the help text.
#include "dialogs/search_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/string_list.h"
#include "dialogs/help_dlg.h"

namespace {

// Every capital of Windows-1251 and its small letter; every other byte lowers to itself.
std::map<int, int> CapitalsOfCp1251() {
    std::map<int, int> capitals;
    for (int b = 'A'; b <= 'Z'; ++b)
        capitals[b] = b - 'A' + 'a';
    for (int b = 0xC0; b <= 0xDF; ++b)  // А … Я
        capitals[b] = b + 0x20;         // а … я
    capitals[0xA8] = 0xB8;              // Ё ё
    capitals[0x80] = 0x90;              // Ђ ђ
    capitals[0x81] = 0x83;              // Ѓ ѓ
    capitals[0x8A] = 0x9A;              // Љ љ
    capitals[0x8C] = 0x9C;              // Њ њ
    capitals[0x8D] = 0x9D;              // Ќ ќ
    capitals[0x8E] = 0x9E;              // Ћ ћ
    capitals[0x8F] = 0x9F;              // Џ џ
    capitals[0xA1] = 0xA2;              // Ў ў
    capitals[0xA3] = 0xBC;              // Ј ј
    capitals[0xA5] = 0xB4;              // Ґ ґ
    capitals[0xAA] = 0xBA;              // Є є
    capitals[0xAF] = 0xBF;              // Ї ї
    capitals[0xB2] = 0xB3;              // І і
    capitals[0xBD] = 0xBE;              // Ѕ ѕ
    return capitals;
}

TEST(LowerCp1251, EveryByteAgainstTheCapitalsOfTheCodePage) {
    const auto capitals = CapitalsOfCp1251();
    ASSERT_EQ(capitals.size(), 26u + 32u + 1u + 14u);
    for (int b = 0; b < 256; ++b) {
        const auto it = capitals.find(b);
        const int want = it == capitals.end() ? b : it->second;
        EXPECT_EQ(LowerCp1251(static_cast<unsigned char>(b)), want) << "byte " << b;
    }
}

TEST(LowerCp1251, TextIsLoweredByteByByte) {
    // Every byte value in one text, zero included: the same length, each byte as the table says.
    CString text;
    for (int b = 0; b < 256; ++b)
        text += static_cast<char>(b);
    const CString lowered = LowerCp1251(text);
    ASSERT_EQ(lowered.size(), text.size());
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(static_cast<unsigned char>(lowered[static_cast<size_t>(b)]),
                  LowerCp1251(static_cast<unsigned char>(b)))
            << "byte " << b;
    }
    EXPECT_EQ(LowerCp1251(Utf8ToCp1251("ЁЛКА Ёлка HeLLo")), Utf8ToCp1251("ёлка ёлка hello"));
}

struct BackwardCase {
    const char* name;
    std::string line;
    std::string pattern;
    int nCol;
    int nEnd;
};

TEST(FindBackwardInLine, EndOfTheRightmostOccurrenceEndingAtOrBeforeTheColumn) {
    const std::vector<BackwardCase> cases = {
        {"pattern longer than the line", "ab", "abc", 2, -1},
        {"pattern longer than the column", "abxab", "ab", 1, -1},
        {"column 0", "abc", "a", 0, -1},
        {"empty line", "", "a", 0, -1},
        {"no occurrence", "abcabc", "x", 6, -1},
        {"ending exactly at the column", "abxab", "ab", 2, 2},
        {"ending exactly at the line's end", "xab", "ab", 3, 3},
        {"one reaching past the column is passed over", "abxab", "ab", 4, 2},
        {"the rightmost of two", "abxab", "ab", 5, 5},
        {"overlapping: the rightmost", "aaa", "aa", 3, 3},
        {"overlapping: cut by the column", "aaa", "aa", 2, 2},
        {"overlapping in four", "aaaa", "aa", 3, 3},
        {"overlapping words", "ababa", "aba", 5, 5},
        {"overlapping words cut", "ababa", "aba", 4, 3},
        {"only a part before the column", "abcd", "bcd", 3, -1},
        {"bytes above 127", "\xE0\xE0\xE0", "\xE0\xE0", 3, 3},
        {"case is the caller's business", "AB", "ab", 2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindBackwardInLine(c.line, c.pattern, c.nCol), c.nEnd) << c.name;
}

// The characters of a UTF-8 text, as code points.
std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t value = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= static_cast<size_t>(extra) && i + k < utf8.size(); ++k)
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out += value;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TEST(HelpText, ThirtyEightLinesOfAtMostFiftyTwoCharactersOfTheCodePage) {
    const auto& lines = HelpTextLines();
    ASSERT_EQ(lines.size(), 38u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u32string chars = CodePoints(lines[i]);
        EXPECT_LE(chars.size(), 52u) << "line " << i + 1 << ": " << lines[i];
        for (const char32_t ch : chars) {
            EXPECT_TRUE(UnicodeToCp1251(ch).has_value())
                << "line " << i + 1 << " has U+" << std::hex << static_cast<unsigned>(ch);
        }
    }
}

TEST(HelpText, FollowsTheOutline) {
    const auto& lines = HelpTextLines();
    ASSERT_EQ(lines.size(), 38u);
    // Empty lines 2, 12, 19, 26, 31 and 37 (1-based) and no others.
    for (size_t n = 1; n <= 38; ++n) {
        const bool blank = n == 2 || n == 12 || n == 19 || n == 26 || n == 31 || n == 37;
        EXPECT_EQ(lines[n - 1].empty(), blank) << "line " << n;
    }
    const auto startsWith = [&lines](size_t n, const std::string& start) {
        return lines[n - 1].compare(0, start.size(), start) == 0;
    };
    EXPECT_EQ(lines[0], "Уважаемые господа !");
    EXPECT_TRUE(startsWith(3, "Предлагаемый редактор Vestrum позволяет"));
    const std::string close = "Очень удобно.";
    EXPECT_GE(lines[10].size(), close.size());
    EXPECT_EQ(lines[10].substr(lines[10].size() - std::min(lines[10].size(), close.size())), close);
    EXPECT_TRUE(startsWith(13, "Напечатанный текст можно сохранить в виде"));
    EXPECT_TRUE(startsWith(20, "Следует также заметить, что"));
    EXPECT_EQ(lines[26], "Поддерживается несколько комбинаций Hot Keys");
    EXPECT_EQ(lines[27], "(см. Меню).");
    EXPECT_EQ(lines[28], "Поддерживается полный цикл Undo-Redo");
    EXPECT_EQ(lines[29], "(Ctrl-Z, Ctrl-Y).");
    // The paragraph on mending typed text names the four conversions' keys.
    std::string mending;
    for (size_t n = 32; n <= 36; ++n)
        mending += lines[n - 1] + "\n";
    for (const char* key : {"Alt-R", "Alt-L", "Alt-K", "Alt-P"})
        EXPECT_NE(mending.find(key), std::string::npos) << key;
}

}  // namespace

namespace {

TEST(FindIgnoringCase, ForwardAndBackwardSameAsFindingInTheLoweredLine) {
    // Capitals and small letters whose pairs are not a fixed distance apart, and a non-letter.
    const unsigned char alphabet[] = {'a',  'A',  'b',  'i',  'I',  ' ',  0xE0,
                                      0xC0, 0xA8, 0xB8, 0xB2, 0xB3, 0x81, 0x83};
    // Long runs of a few of them, so that a first byte is looked for over many blocks.
    const unsigned char background[] = {'b', 0xC0, ' '};
    std::mt19937 rng(1251);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto from = [&](const auto& bytes) {
        return static_cast<char>(
            bytes[static_cast<size_t>(roll(0, static_cast<int>(std::size(bytes)) - 1))]);
    };
    for (int t = 0; t < 300; ++t) {
        const bool bSparse = t % 2 == 1;
        std::string line;
        for (int n = roll(0, t % 3 == 0 ? 12 : 90); n > 0; --n)
            line += bSparse && roll(0, 29) != 0 ? from(background) : from(alphabet);
        const CString lowered = LowerCp1251(line);
        for (int p = 0; p < 6; ++p) {
            const size_t m = static_cast<size_t>(roll(0, 5));
            std::string pattern;
            if (roll(0, 1) == 0 && lowered.size() >= m) {
                pattern = lowered.substr(
                    static_cast<size_t>(roll(0, static_cast<int>(lowered.size() - m))), m);
            } else {
                for (size_t k = 0; k < m; ++k)
                    pattern += from(alphabet);
                pattern = LowerCp1251(pattern);
            }
            for (size_t start = 0; start <= line.size(); ++start) {
                ASSERT_EQ(FindIgnoringCase(line, pattern, start), lowered.find(pattern, start))
                    << "line " << testing::PrintToString(line) << ", pattern "
                    << testing::PrintToString(pattern) << ", start " << start;
                // Backward, start is the column the occurrence must end at or before.
                const int nEnd = FindBackwardInLine(lowered, pattern, static_cast<int>(start));
                const size_t want =
                    nEnd == -1 ? std::string::npos : static_cast<size_t>(nEnd) - pattern.size();
                ASSERT_EQ(FindLastIgnoringCase(line, pattern, start), want)
                    << "backward: line " << testing::PrintToString(line) << ", pattern "
                    << testing::PrintToString(pattern) << ", end " << start;
            }
        }
    }
}

TEST(FindIgnoringCase, LongPatternsInLongLinesSameAsFindingInTheLoweredLine) {
    // Patterns up to 40 bytes and lines up to 300, so that the 16 starts looked at together
    // meet the line's end at every offset and a pattern's last byte lies blocks past its first.
    const unsigned char alphabet[] = {'a', 'A', 'b', 0xE0, 0xC0, 0xFF, 0xDF, 0xA8, 0xB8, ' '};
    std::mt19937 rng(866);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto letter = [&] { return static_cast<char>(alphabet[static_cast<size_t>(roll(0, 9))]); };
    for (int t = 0; t < 400; ++t) {
        // Mostly one letter, so that first and last bytes match often and the middle decides.
        const char common = letter();
        std::string line;
        for (int n = roll(0, 300); n > 0; --n)
            line += roll(0, 3) == 0 ? letter() : common;
        const CString lowered = LowerCp1251(line);
        const size_t m = static_cast<size_t>(roll(1, 40));
        std::string pattern;
        if (roll(0, 1) == 0 && lowered.size() >= m) {
            pattern = lowered.substr(
                static_cast<size_t>(roll(0, static_cast<int>(lowered.size() - m))), m);
        } else {
            for (size_t k = 0; k < m; ++k)
                pattern += roll(0, 2) == 0 ? letter() : common;
            pattern = LowerCp1251(pattern);
        }
        const CaseFoldFinder finder(pattern);
        for (size_t start = 0; start <= line.size(); ++start) {
            ASSERT_EQ(finder.FindIn(line, start), lowered.find(pattern, start))
                << "line " << testing::PrintToString(line) << ", pattern "
                << testing::PrintToString(pattern) << ", start " << start;
            // Backward, start is where the occurrence must end at or before.
            const size_t want = start < pattern.size()
                                    ? std::string::npos
                                    : lowered.rfind(pattern, start - pattern.size());
            ASSERT_EQ(finder.FindLastIn(line, start), want)
                << "backward: line " << testing::PrintToString(line) << ", pattern "
                << testing::PrintToString(pattern) << ", end " << start;
        }
    }
}

TEST(FindIgnoringCase, InLinesSameAsLineByLine) {
    // Lines short and long, empty ones among them, a first line searched from a start that may
    // pass its end, and a count of lines that may stop before the list does.
    const unsigned char alphabet[] = {'a', 'A', 'b', 0xE0, 0xC0, ' '};
    std::mt19937 rng(2026);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto letter = [&] { return static_cast<char>(alphabet[static_cast<size_t>(roll(0, 5))]); };
    for (int t = 0; t < 500; ++t) {
        CStringList list;
        std::vector<std::string> lowered;
        for (int n = roll(1, 12); n > 0; --n) {
            std::string line;
            for (int k = roll(0, 1) == 0 ? roll(0, 8) : roll(30, 120); k > 0; --k)
                line += roll(0, 5) == 0 ? letter() : 'b';
            list.AddTail(line);
            lowered.push_back(LowerCp1251(line));
        }
        std::string pattern;
        for (int k = roll(0, 4); k > 0; --k)
            pattern += letter();
        pattern = LowerCp1251(pattern);
        const CaseFoldFinder finder(pattern);
        const int nLines = roll(0, static_cast<int>(lowered.size()) + 1);
        const size_t start = static_cast<size_t>(roll(0, 12));
        std::optional<CaseFoldFinder::LineHit> want;
        for (int n = 0; n < nLines && n < static_cast<int>(lowered.size()) && !want; ++n) {
            const size_t from = n == 0 ? start : 0;
            if (from > lowered[static_cast<size_t>(n)].size()) continue;
            const size_t at = lowered[static_cast<size_t>(n)].find(pattern, from);
            if (at != std::string::npos) want = CaseFoldFinder::LineHit{n, at};
        }
        const auto got = finder.FindInLines(list.GetHeadPosition(), nLines, start);
        ASSERT_EQ(got.has_value(), want.has_value()) << "round " << t;
        if (got) {
            EXPECT_EQ(got->nLinesBefore, want->nLinesBefore) << "round " << t;
            EXPECT_EQ(got->at, want->at) << "round " << t;
        }
    }
}

struct DirectionCase {
    const char* name;
    std::string line;     // UTF-8, searched as Windows-1251
    std::string pattern;  // UTF-8, lowered before the search
    size_t column;        // the caret: forward starts here, backward ends here
    size_t forwardAt;
    size_t backwardAt;
};

TEST(FindIgnoringCase, ForwardTakesTheFirstFromTheCaretBackwardTheLastBeforeIt) {
    constexpr size_t kNone = std::string::npos;
    const std::vector<DirectionCase> cases = {
        {"several in a line, caret at 0", "ab ab ab", "ab", 0, 0, kNone},
        {"several in a line, caret at the end", "ab ab ab", "AB", 8, kNone, 6},
        {"several in a line, caret between", "ab ab ab", "ab", 4, 6, 0},
        {"one ending at the caret", "xxab yy", "ab", 4, kNone, 2},
        {"one starting at the caret", "xxab yy", "ab", 2, 2, kNone},
        {"overlapping, caret at the end", "aaa", "aa", 3, kNone, 1},
        {"overlapping, caret inside", "aaaa", "aa", 2, 2, 0},
        {"Cyrillic pairs", "ЯБЛОКО яблоко ЯбЛоКо", "яблоко", 20, kNone, 14},
        {"Cyrillic pairs from the start", "ЯБЛОКО яблоко ЯбЛоКо", "ЯБЛОКО", 1, 7, kNone},
        {"Ё and ё are one letter", "ёлка Ёлка ЁЛКА", "Ёлка", 14, kNone, 10},
        {"Ё is not Е", "Елка елка", "ёлка", 9, kNone, kNone},
        {"a match in each block of a long line",
         "ёж" + std::string(40, '.') + "ЁЖ" + std::string(40, '.') + "Ёж", "ёж", 86, kNone, 84},
        {"long line, caret before the last",
         "ёж" + std::string(40, '.') + "ЁЖ" + std::string(40, '.') + "Ёж", "ёж", 84, 84, 42},
    };
    for (const auto& c : cases) {
        const CString line = Utf8ToCp1251(c.line);
        const CString pattern = LowerCp1251(Utf8ToCp1251(c.pattern));
        EXPECT_EQ(FindIgnoringCase(line, pattern, c.column), c.forwardAt) << c.name;
        EXPECT_EQ(FindLastIgnoringCase(line, pattern, c.column), c.backwardAt) << c.name;
    }
}

}  // namespace
