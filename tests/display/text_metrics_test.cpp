// The column at a pixel x and the prefix at a width, against their definitions.
#include "display/text_metrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// Checks ColumnAtX and PrefixAtWidth in two ways: on hand-worked tables where each byte is 10
// pixels wide, and on random texts, against plain scans that measure one prefix after another with
// TextWidth. Fixed and Proportional supply the advances, RandomText the texts. The scans take
// TextWidth as given, so an error it shares with the tested functions can show only in the tables,
// whose expected numbers are written out.
AdvanceTable Fixed(int w) {
    AdvanceTable advances{};
    advances.fill(w);
    return advances;
}

// Advances of 1 to 13 pixels, or 0 to 12 with zeroWidths, so that columns can share a boundary.
AdvanceTable Proportional(bool zeroWidths) {
    // 7 and 13 have no common divisor, so 13 bytes in a row get 13 different advances. With
    // zeroWidths, byte 1 gets 7, byte 2 gets 14 % 13 = 1, and bytes 0 and 13 get 0.
    AdvanceTable advances{};
    for (size_t b = 0; b < advances.size(); ++b)
        advances[b] = static_cast<int>((b * 7) % 13) + (zeroWidths ? 0 : 1);
    return advances;
}

// The length is 0 to maxLength, both included, and NUL is among the bytes drawn, so callers must
// go by size() and not by a terminator.
std::string RandomText(std::mt19937& rng, int maxLength) {
    std::string text(std::uniform_int_distribution<size_t>(0, static_cast<size_t>(maxLength))(rng),
                     ' ');
    for (char& c : text)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    return text;
}

TEST(ColumnAtX, NearestBoundaryTheSmallerOnATie) {
    const AdvanceTable tens = Fixed(10);
    struct Case {
        const char* text;
        int x;
        int column;
    };
    // At x 5, 15 and 25 two boundaries are equally near.
    const Case cases[] = {
        {"", 0, 0},
        {"", 50, 0},
        {"", -7, 0},
        {"abcdef", -30, 0},
        {"abcdef", 0, 0},
        {"abcdef", 4, 0},
        {"abcdef", 5, 0},
        {"abcdef", 6, 1},
        {"abcdef", 25, 2},
        {"abcdef", 26, 3},
        {"abcdef", 59, 6},
        {"abcdef", 60, 6},
        {"abcdef", 100000, 6},
        {"ab", 14, 1},
        {"ab", 15, 1},
        {"ab", 16, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnAtX(tens, c.text, c.x), c.column) << '"' << c.text << "\" at " << c.x;
    }
}

TEST(ColumnAtX, AgreesWithEveryBoundaryMeasured) {
    const AdvanceTable advances = Proportional(false);
    std::mt19937 rng(1251);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string text = RandomText(rng, 300);
        const int total = TextWidth(advances, text.data(), static_cast<int>(text.size()));
        // Up to 20 pixels beyond either end, to try the clamping to the first and last column too.
        const int x = std::uniform_int_distribution<int>(-20, total + 20)(rng);
        int nearest = 0;
        for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
            // Strictly nearer, so on a tie the earlier boundary stays. An empty text skips the
            // loop and keeps column 0.
            if (std::abs(TextWidth(advances, text.data(), i) - x) <
                std::abs(TextWidth(advances, text.data(), nearest) - x)) {
                nearest = i;
            }
        }
        ASSERT_EQ(ColumnAtX(advances, text, x), nearest)
            << "length " << text.size() << ", x " << x << ", trial " << trial;
    }
}

// Covering is the shortest prefix wider than the target, or the whole text if none is; Within is
// the longest prefix no wider. At target 35 that makes 4 characters of 40 pixels against 3 of 30.
TEST(PrefixAtWidth, CountAndWidthInBothReaches) {
    const AdvanceTable tens = Fixed(10);
    struct Case {
        const char* text;
        int target;
        PrefixFit covering;
        PrefixFit within;
    };
    const Case cases[] = {
        // Not wider than the target: the whole text in both.
        {"abcdefghij", 1000, {10, 100}, {10, 100}},
        {"abcdefghij", 100, {10, 100}, {10, 100}},
        {"", 5, {0, 0}, {0, 0}},
        // Less than the first character.
        {"abcdefghij", 5, {1, 10}, {0, 0}},
        {"abcdefghij", 1, {1, 10}, {0, 0}},
        // On a boundary the covering prefix takes one more.
        {"abcdefghij", 10, {2, 20}, {1, 10}},
        {"abcdefghij", 35, {4, 40}, {3, 30}},
        {"abcdefghij", 99, {10, 100}, {9, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.target));
        const int length = static_cast<int>(std::string(c.text).size());
        const PrefixFit covering =
            PrefixAtWidth(tens, c.text, length, c.target, PrefixReach::Covering);
        EXPECT_EQ(covering.nCount, c.covering.nCount);
        EXPECT_EQ(covering.nWidth, c.covering.nWidth);
        const PrefixFit within = PrefixAtWidth(tens, c.text, length, c.target, PrefixReach::Within);
        EXPECT_EQ(within.nCount, c.within.nCount);
        EXPECT_EQ(within.nWidth, c.within.nWidth);
    }
}

// Against the definitions, on texts whose characters may be of no width at all, and on a run
// that is only part of a longer text.
TEST(PrefixAtWidth, AgreesWithEveryPrefixMeasured) {
    // With zero advances several prefixes share one width. Bytes 1 and 13 give prefix widths 0, 7,
    // 7: at target 6 Covering must stop at 1 character, at target 7 Within must go on to 2.
    const AdvanceTable advances = Proportional(true);
    std::mt19937 rng(866);
    for (int trial = 0; trial < 3000; ++trial) {
        // The four extra bytes lie beyond the length passed on, so a function that reads past its
        // run returns too large a count when the target exceeds the total.
        const std::string text = RandomText(rng, 400) + "tail";
        const int length = static_cast<int>(text.size()) - 4;
        const int total = TextWidth(advances, text.data(), length);
        const int target = std::uniform_int_distribution<int>(1, total + 30)(rng);
        int shortestWider = length;
        // Widths never shrink as k grows, so the scan can stop at the first prefix that is not
        // wider. If even the whole run is not wider, length stays as the answer.
        for (int k = length; k >= 0 && TextWidth(advances, text.data(), k) > target; --k)
            shortestWider = k;
        int longestWithin = 0;
        for (int k = 0; k <= length && TextWidth(advances, text.data(), k) <= target; ++k)
            longestWithin = k;
        SCOPED_TRACE("length " + std::to_string(length) + ", target " + std::to_string(target));
        const PrefixFit covering =
            PrefixAtWidth(advances, text.data(), length, target, PrefixReach::Covering);
        ASSERT_EQ(covering.nCount, shortestWider);
        ASSERT_EQ(covering.nWidth, TextWidth(advances, text.data(), shortestWider));
        const PrefixFit within =
            PrefixAtWidth(advances, text.data(), length, target, PrefixReach::Within);
        ASSERT_EQ(within.nCount, longestWithin);
        ASSERT_EQ(within.nWidth, TextWidth(advances, text.data(), longestWithin));
    }
}

// At -5 the empty prefix is already wider than the target, yet Covering must still give one
// character, as it does at 0. With all advances 0 no prefix gets wider than 0, and Covering gives
// the whole text.
TEST(PrefixAtWidth, NoWidthOrNoTextGivesNothing) {
    const AdvanceTable zeros = Fixed(0);
    for (const int target : {0, -5}) {
        EXPECT_EQ(PrefixAtWidth(Fixed(10), "abc", 3, target, PrefixReach::Within).nCount, 0);
        EXPECT_EQ(PrefixAtWidth(Fixed(10), "abc", 3, target, PrefixReach::Covering).nCount, 1);
        EXPECT_EQ(PrefixAtWidth(zeros, "abc", 3, target, PrefixReach::Covering).nCount, 3);
        EXPECT_EQ(PrefixAtWidth(Fixed(10), "", 0, target, PrefixReach::Covering).nCount, 0);
    }
}

}  // namespace
