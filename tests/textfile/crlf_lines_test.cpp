// Cutting a block at its CR LF pairs alone, and when the line splitting gives the same lines.
#include "textfile/crlf_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "textfile/text_format.h"

namespace {

// Checks the cutting at CR LF pairs against a fixed table and against the general line splitting.
// Pieces collects what CrLfPieces yields, SplitLines what SplitTextToLines yields, and
// SplitsAtCrLfOnly tells when the two must agree. The table pins the pieces and that answer; the
// random test compares both ways of splitting wherever the answer is yes.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    CrLfPieces cut(text);
    // Next fills piece and returns false when none is left. An empty text still yields one empty
    // piece, as the first case of the table expects.
    for (std::string_view piece; cut.Next(piece);)
        pieces.emplace_back(piece);
    return pieces;
}

std::vector<std::string> SplitLines(const std::string& text) {
    CStringList lines;
    SplitTextToLines(std::string_view(text), lines);
    std::vector<std::string> out;
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        out.emplace_back(CStringList::GetNext(pos));
    return out;
}

struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
    // True in the table only where every byte below 0x20 belongs to a CR LF pair.
    bool bCrLfOnly;
};

TEST(CrLfPieces, CutAtTheCrLfPairsAloneAndTellWhenSplittingAgrees) {
    const std::vector<Case> cases = {
        {"empty", "", {""}, true},
        {"one line", "abc", {"abc"}, true},
        {"ending with a break", "ab\r\n", {"ab", ""}, true},
        {"two breaks", "\r\n\r\n", {"", "", ""}, true},
        {"lines", "a\r\nbc\r\nd", {"a", "bc", "d"}, true},
        {"a lone CR stays", "a\rb\r\nc", {"a\rb", "c"}, false},
        {"a lone LF stays", "a\nb", {"a\nb"}, false},
        {"LF CR is no pair", "a\n\rb", {"a\n\rb"}, false},
        {"CR at the end", "ab\r", {"ab\r"}, false},
        {"CR CR LF", "a\r\r\nb", {"a\r", "b"}, false},
        {"a Tab", "a\tb", {"a\tb"}, false},
        {"a zero", std::string("a\0b", 3), {std::string("a\0b", 3)}, false},
        {"bytes from 0x20 up", "\x20\x7F\x80\xFF", {"\x20\x7F\x80\xFF"}, true},
        {"a long line",
         std::string(40, 'x') + "\r\n" + std::string(17, 'y'),
         {std::string(40, 'x'), std::string(17, 'y')},
         true},
        {"a control byte past 16",
         std::string(20, 'x') + "\x1F",
         {std::string(20, 'x') + "\x1F"},
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pieces(c.text), c.pieces) << c.name;
        EXPECT_EQ(SplitsAtCrLfOnly(c.text), c.bCrLfOnly) << c.name;
    }
}

TEST(CrLfPieces, WhereTheOnlyBreaksAreCrLfTheyAreTheLinesOfTheSplitting) {
    const char alphabet[] = {'a', ' ', '\r', '\n', '\t', '\x01', '\xE0', '\x1F', '\x20'};
    std::mt19937 rng(1251);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int nAgreeing = 0;
    for (int t = 0; t < 3000; ++t) {
        std::string text;
        for (int n = roll(0, 60); n > 0; --n) {
            // Mostly letters and CR LF pairs, so that many texts have no other control byte.
            const int pick = roll(0, 19);
            // Of 20 picks, three add a CR LF pair and two draw from the alphabet, five of whose
            // nine bytes are below 0x20; the other fifteen add a letter.
            if (pick < 3) {
                text += "\r\n";
            } else if (pick < 5) {
                text += alphabet[static_cast<size_t>(roll(0, 8))];
            } else {
                text += pick % 2 == 0 ? 'a' : '\xE0';
            }
        }
        // A lone break, a Tab or another control byte may make the two results differ, so such
        // texts are not compared.
        if (!SplitsAtCrLfOnly(text)) continue;
        ++nAgreeing;
        ASSERT_EQ(Pieces(text), SplitLines(text)) << testing::PrintToString(text);
    }
    // Without this the test would also pass if nearly every text had been skipped.
    EXPECT_GT(nAgreeing, 300);
}

}  // namespace
