// Word rules: the stops of the Ctrl+arrow jumps and the word characters of the double-click.
#include "editor/word_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct StopCase {
    std::string line;
    std::set<int> stops;  // every k in 1 … length − 1 that is a stop
};

}  // namespace

TEST(IsWordStop, StopsInsideALine) {
    const std::vector<StopCase> cases = {
        // A delimiter followed by another delimiter is a stop of its own: ", " and ". ".
        {"one, two.three", {4, 5, 9}},
        // A run of one delimiter is passed at once.
        {"a  b", {3}},
        {"a,,,b", {4}},
        {"a..b", {3}},
        {"a. ,b", {2, 3, 4}},
        // Only space, period and comma delimit the jumps.
        {"a;b-c_d!e", {}},
        {" x", {1}},
        {"abc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::set<int> found;
        for (int k = 1; k < static_cast<int>(c.line.size()); ++k) {
            if (IsWordStop(c.line, k)) found.insert(k);
        }
        EXPECT_EQ(found, c.stops);
    }
}

TEST(IsWordStop, StartOfLineIsNoStop) {
    EXPECT_FALSE(IsWordStop(" a", 0));
    EXPECT_FALSE(IsWordStop("", 0));
}

// Every byte not listed, Tab, the underscore, digits and 0x80 … 0xFF included, is a word character.
TEST(IsWordChar, TheThirtyThreeDelimitersAndNothingElse) {
    const std::set<int> delimiters = {0x20, 0x60, 0x7E, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5E,
                                      0x26, 0x2A, 0x28, 0x29, 0x2D, 0x2B, 0x3D, 0x22, 0x27,
                                      0x5C, 0x7C, 0x5B, 0x5D, 0x7B, 0x7D, 0x3B, 0x3A, 0x2C,
                                      0x2E, 0x3C, 0x3E, 0x2F, 0x3F, 0x00};
    ASSERT_EQ(delimiters.size(), 33u);
    for (int c = 0; c <= 255; ++c) {
        EXPECT_EQ(IsWordChar(static_cast<unsigned char>(c)), delimiters.count(c) == 0)
            << "byte " << c;
    }
}
