// Splitting bytes into lines and the two conversions between Windows-1251 and UTF-16, as tables.
#include "textfile/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/string_list.h"

using namespace std::string_literals;

namespace {

// Feeds byte strings to the splitter and to both conversions, and compares whole results with
// expected values. For the splitter, Split fills a list and LinesOf copies it into a vector, so
// one comparison catches a missing, extra or misplaced line. The conversion tests call the two
// functions directly, with and without the optional flag that reports a replaced character. Where
// a row has a name, it is printed when the row fails.
std::vector<std::string> LinesOf(const CStringList& list) {
    std::vector<std::string> lines;
    // GetNext returns the string at pos and moves pos on, so the loop header needs no step. Past
    // the tail pos is null, as it is at once for an empty list.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        lines.emplace_back(CStringList::GetNext(pos));
    return lines;
}

std::vector<std::string> Split(const std::string& text) {
    // Lines left from an earlier use must go: the list is emptied before it is filled.
    CStringList list;
    list.AddTail("stale one");
    list.AddTail("stale two");
    SplitTextToLines(text, list);
    return LinesOf(list);
}

struct SplitCase {
    const char* name;
    // A std::string because some texts hold zero bytes in the middle; those rows use s literals,
    // whose length does not stop at the first zero.
    std::string text;
    std::vector<std::string> lines;
};

}  // namespace

// Two break bytes side by side, in any combination of CR and LF, make one break, and n breaks give
// n + 1 lines. Pairs are taken from the left: CR CR LF is a pair and a single, so "a", "", "b". A
// dropped byte still separates its neighbours, so CR, 0x01, LF is two breaks as well.
TEST(SplitTextToLines, BreaksTabsAndControlBytes) {
    // Hex escapes are closed by a literal break wherever a hex digit follows them.
    const SplitCase cases[] = {
        {"CR LF twice leaves an empty line between", "a\r\n\r\nb", {"a", "", "b"}},
        {"LF LF is a single break", "a\n\nb", {"a", "b"}},
        {"CR CR is a single break", "a\r\rb", {"a", "b"}},
        {"LF CR is a single break", "a\n\rb", {"a", "b"}},
        {"CR CR then LF: the LF starts a second break", "a\r\r\nb", {"a", "", "b"}},
        {"three LF: a pair and one more", "a\n\n\nb", {"a", "", "b"}},
        {"three CR LF pairs", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"a break at the end leaves an empty last line", "a\r\n", {"a", ""}},
        {"a lone CR", "\r", {"", ""}},
        {"a lone LF", "\n", {"", ""}},
        {"empty text is one empty line", "", {""}},
        {"a dropped byte between CR and LF keeps them apart", "a\r\x01\nb", {"a", "", "b"}},
        {"Tab is four spaces", "\tx", {"    x"}},
        {"no tab stops: every Tab is four spaces", "ab\t\tc\t", {"ab        c    "}},
        {"control bytes vanish, a zero does not end the text",
         "\x01"
         "a\x07"
         "b\x0C"
         "c\x1B"
         "d"s +
             "\0e\x08\x0B\x0E\x1F"
             "f"s,
         {"abcdef"}},
        {"a run of dropped bytes longer than a block of sixteen",
         "ab"s + std::string(40, '\0') + "\x01\x1F" + "cd",
         {"abcd"}},
        {"dropped bytes on both sides of a Tab",
         "a\x01"
         "b\tc\x02"
         "d",
         {"ab    cd"}},
        {"a Tab, then a dropped byte", "\tx"s + "\0y"s, {"    xy"}},
        {"a line of dropped bytes alone is empty", "a\r\n\x01\x02\r\nb", {"a", "", "b"}},
        {"a dropped byte right before CR LF", "a"s + "\0\r\nb"s, {"a", "b"}},
        {"0x20 to 0xFF stay, 0x7F included",
         "\x20\x7F\x80\x98\xA0\xFF",
         {"\x20\x7F\x80\x98\xA0\xFF"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Split(c.text), c.lines) << c.name;
    }
}

TEST(SplitTextToLines, LongLinesStayWholeAndInOrder) {
    // Bytes that differ along the line, so that pieces put together in the wrong order show.
    auto varied = [](size_t n) {
        // The bytes cycle through 0x20 to 0xFF (0x20 + 223), all of which the splitter keeps, so
        // the expected line is the input itself.
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += static_cast<char>(0x20 + i % 224);
        return s;
    };
    const std::string line2500 = varied(2500);
    EXPECT_EQ(Split(line2500), std::vector<std::string>{line2500});

    const std::string line100k = varied(100000);
    EXPECT_EQ(Split(line100k + "\r\nend"), (std::vector<std::string>{line100k, "end"}));

    // Tabs and dropped bytes scattered over a long line, across any piece boundary.
    std::string text;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        // Tested first because 0 is a multiple of both 997 and 13. Tabs fall at 0, 997 and so on
        // up to 4985, six in all.
        if (i % 997 == 0) {
            text += '\t';
            expected += "    ";
        } else if (i % 13 == 0) {
            // Both bytes vanish, so expected gets nothing: i = 13 adds 0x1B to text alone, i = 26
            // a zero byte.
            text += static_cast<char>(i % 2 == 0 ? 0x00 : 0x1B);
        } else {
            const char c = static_cast<char>(0x20 + i % 224);
            text += c;
            expected += c;
        }
    }
    EXPECT_EQ(Split(text + "\n" + text), (std::vector<std::string>{expected, expected}));
}

TEST(CodePageConversion, EveryByteIsOneUnitAndComesBack) {
    std::string bytes;
    for (int b = 0; b <= 255; ++b)
        bytes += static_cast<char>(b);
    const std::u16string units = Cp1251ToUtf16(bytes);
    // Fatal, because the table below indexes units up to 0xFF. Byte b stands at position b, so its
    // conversion is units[b].
    ASSERT_EQ(units.size(), 256u);

    struct Known {
        unsigned char byte;
        char16_t unit;
    };
    // A round trip alone would pass with two wrong tables that undo each other, so these rows pin
    // real values. 0x88 is the euro sign; 0x98, which the code page leaves undefined, maps to
    // U+0098.
    const Known known[] = {
        {0x00, 0x0000}, {0x0D, 0x000D}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x0402},
        {0x88, 0x20AC}, {0x98, 0x0098}, {0xA0, 0x00A0}, {0xA8, 0x0401}, {0xB8, 0x0451},
        {0xB9, 0x2116}, {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430}, {0xFF, 0x044F},
    };
    for (const auto& k : known) {
        EXPECT_EQ(units[k.byte], k.unit) << "byte " << static_cast<int>(k.byte);
    }

    bool bDefaultUsed = true;
    EXPECT_EQ(Utf16ToCp1251(units, &bDefaultUsed), bytes);
    EXPECT_FALSE(bDefaultUsed);

    // One at a time too: no byte leans on its neighbours.
    for (int b = 0; b <= 255; ++b) {
        // Count, then character: b = 0 gives one zero byte and not an empty string.
        const std::string one(1, static_cast<char>(b));
        const std::u16string unit = Cp1251ToUtf16(one);
        ASSERT_EQ(unit.size(), 1u) << "byte " << b;
        EXPECT_EQ(Utf16ToCp1251(unit, nullptr), one) << "byte " << b;
    }
}

TEST(CodePageConversion, BaseLetterAndCombiningMarkBecomeOneLetter) {
    constexpr char16_t kAcute = 0x0301;
    constexpr char16_t kBreve = 0x0306;
    constexpr char16_t kDiaeresis = 0x0308;
    struct Composition {
        const char* name;
        char16_t base;
        char16_t mark;
        unsigned char byte;
    };
    const Composition compositions[] = {
        {"й", 0x0438, kBreve, 0xE9},     {"Й", 0x0418, kBreve, 0xC9},
        {"ё", 0x0435, kDiaeresis, 0xB8}, {"Ё", 0x0415, kDiaeresis, 0xA8},
        {"ў", 0x0443, kBreve, 0xA2},     {"Ў", 0x0423, kBreve, 0xA1},
        {"ї", 0x0456, kDiaeresis, 0xBF}, {"Ї", 0x0406, kDiaeresis, 0xAF},
        {"ѓ", 0x0433, kAcute, 0x83},     {"Ѓ", 0x0413, kAcute, 0x81},
        {"ќ", 0x043A, kAcute, 0x9D},     {"Ќ", 0x041A, kAcute, 0x8D},
    };
    for (const auto& c : compositions) {
        // The x and y show that exactly two units merge: x, U+0438, U+0306, y is four units in and
        // three bytes out, with 0xE9 in the middle.
        const std::u16string units = {u'x', c.base, c.mark, u'y'};
        bool bDefaultUsed = true;
        EXPECT_EQ(Utf16ToCp1251(units, &bDefaultUsed), "x"s + static_cast<char>(c.byte) + "y")
            << c.name;
        EXPECT_FALSE(bDefaultUsed) << c.name;
    }
}

TEST(CodePageConversion, CharactersTheCodePageLacksBecomeQuestionMarks) {
    struct Case {
        const char* name;
        std::u16string units;
        std::string bytes;
        bool bDefaultUsed;
    };
    // Each '?' stands for one character, not one unit, and the rows with a '?' are those that
    // expect the flag. A valid surrogate pair gives a single '?', while a half without its partner
    // gives its own and leaves the next unit alone: 0xD83D, A becomes "?A". A mark that cannot
    // join its base is replaced and the base kept: U+0438, U+0301 becomes 0xE8 and '?'.
    const Case cases[] = {
        {"Cyrillic",
         {0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442},
         "\xCF\xF0\xE8\xE2\xE5\xF2",
         false},
        {"Ё and ё", {0x0401, 0x0451}, "\xA8\xB8", false},
        {"euro sign and the hole U+0098", {0x20AC, 0x0098}, "\x88\x98", false},
        {"empty", {}, "", false},
        {"a zero unit is a zero byte and the text goes on", {u'A', 0, u'B'}, "A\0B"s, false},
        {"a + acute has no precomposed form", {u'a', 0x0301}, "a?", true},
        {"и + acute has no precomposed form", {0x0438, 0x0301}, "\xE8?", true},
        {"a mark with no base", {0x0306, u'b'}, "?b", true},
        {"é is not made e", {0x00E9}, "?", true},
        {"CJK", {0x4E2D}, "?", true},
        {"replacement character", {0xFFFD}, "?", true},
        {"surrogate pair is one character", {u'a', 0xD83D, 0xDE00, u'b'}, "a?b", true},
        {"two pairs in a row", {0xD83D, 0xDE00, 0xD801, 0xDC10}, "??", true},
        {"lone high surrogate at the end", {u'A', 0xD83D}, "A?", true},
        {"lone high surrogate before a letter", {0xD83D, u'A'}, "?A", true},
        {"lone low surrogate", {0xDE00}, "?", true},
        {"low before high is two lone halves", {0xDE00, 0xD83D}, "??", true},
    };
    for (const auto& c : cases) {
        // Start from the wrong answer, so a flag left untouched shows.
        bool bDefaultUsed = !c.bDefaultUsed;
        EXPECT_EQ(Utf16ToCp1251(c.units, &bDefaultUsed), c.bytes) << c.name;
        EXPECT_EQ(bDefaultUsed, c.bDefaultUsed) << c.name;
        // Pasting passes no flag.
        EXPECT_EQ(Utf16ToCp1251(c.units, nullptr), c.bytes) << c.name;
    }
}
