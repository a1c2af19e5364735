// Rows are cut to the window: what a long row draws at each horizontal scroll position and window
// width, and which column a click picks in scrolled text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editor/drawing_harness.h"

namespace display_test {
namespace {

const char* const kAlphabet = "abcdefghijklmnopqrstuvwxyz";  // 260 pixels at 10 per character

// The run a row of text starting at x draws in a window `width` pixels wide, by the rules: the
// characters wholly left of the window go, then the text is cut after the character that crosses
// the right edge. Empty when nothing is drawn.
std::vector<TextRun> ExpectedRun(const CharWidths& widths, std::string text, int x, int y,
                                 int width) {
    if (x < 0) {
        size_t dropped = 0;
        int w = 0;
        while (dropped < text.size() &&
               w + widths[static_cast<unsigned char>(text[dropped])] <= -x) {
            w += widths[static_cast<unsigned char>(text[dropped])];
            ++dropped;
        }
        text.erase(0, dropped);
        x += w;
    }
    const int avail = width - x;
    if (avail <= 0) return {};
    size_t count = 0;
    int w = 0;
    while (count < text.size() && w <= avail) {
        w += widths[static_cast<unsigned char>(text[count])];
        ++count;
    }
    if (count == 0) return {};
    return {TextRun{text.substr(0, count), x, y, kBlack, kBack}};
}

TEST(RowClipping, LongRowAtEachWindowWidthAndScrollPosition) {
    struct Case {
        int width;
        int scrollX;
        const char* drawn;  // nullptr: no run
        int x;
    };
    const Case cases[] = {
        // Cut after the character that crosses the right edge.
        {100, 0, "abcdefghij", 2},
        {101, 0, "abcdefghij", 2},
        // Ten characters end exactly at the edge: the covering prefix takes one more.
        {102, 0, "abcdefghijk", 2},
        // Less room than the first character: that character alone.
        {5, 0, "a", 2},
        {3, 0, "a", 2},
        // No room at all.
        {2, 0, nullptr, 0},
        // Exactly as wide as the room, and narrower: drawn whole.
        {262, 0, kAlphabet, 2},
        {400, 0, kAlphabet, 2},
        // A 1-pixel margin, none, then the first character partly left of the window.
        {100, 1, "abcdefghij", 1},
        {100, 2, "abcdefghijk", 0},
        {100, 3, "abcdefghijk", -1},
        {100, 11, "abcdefghijk", -9},
        // Characters wholly left of the window are not drawn.
        {100, 12, "bcdefghijkl", 0},
        {100, 13, "bcdefghijkl", -1},
        {100, 27, "cdefghijklm", -5},
        // As far right as the bar goes (260 + 3 - 100): the end of the line at the window's edge.
        {100, 163, "qrstuvwxyz", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + ", scrollX " + std::to_string(c.scrollX));
        Editor e(c.width, 100, FixedWidths(10), {kAlphabet});
        e.Track(SB_HORZ, c.scrollX);
        ASSERT_EQ(e.view.ScrollX(), c.scrollX);
        std::vector<TextRun> expected;
        if (c.drawn) expected.push_back(TextRun{c.drawn, c.x, 2, kBlack, kBack});
        EXPECT_EQ(e.TakeRuns(), expected);
    }
}

// Each of the three runs of a selected row is cut on its own; a run wholly outside the window is
// not drawn.
TEST(RowClipping, SelectedRunsAreCutSeparately) {
    struct Case {
        int scrollX;
        std::vector<TextRun> runs;
    };
    const std::vector<Case> cases = {
        {0, {{"ab", 2, 2, kBlack, kBack}, {"cdefghij", 22, 2, kWhite, kSelBack}}},
        {27, {{"cdefghijklm", -5, 2, kWhite, kSelBack}}},
        {140, {{"no", -8, 2, kWhite, kSelBack}, {"pqrstuvwx", 12, 2, kBlack, kBack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scrollX " + std::to_string(c.scrollX));
        Editor e(100, 100, FixedWidths(10), {kAlphabet});
        e.GoTo(1, 2);
        e.Held(VK_SHIFT, VK_RIGHT, 13);  // columns 2 to 15: "cdefghijklmno"
        e.host.TakeDrawing();
        e.Track(SB_HORZ, c.scrollX);
        EXPECT_EQ(e.TakeRuns(), c.runs);
    }
}

// At every scroll position the one run of a long proportional row matches the rules.
TEST(RowClipping, ProportionalRowAtEveryScrollPosition) {
    const CharWidths& widths = DefaultProportionalWidths();
    std::mt19937 rng(3101);
    const std::string pool = "iIl.,mMW@% abcwxyz0\xE6\xF8\xC6\xE3";
    std::string line;
    for (int i = 0; i < 160; ++i)
        line += pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
    const int lineWidth = WidthOf(widths, line);

    for (const int width : {7, 40, 97, 300}) {
        Editor e(width, 100, widths, {line.c_str()});
        // Every position the bar can give; the thumb stops at the end of the range.
        for (int s = 0; s <= lineWidth + 3; ++s) {
            e.Track(SB_HORZ, s);
            const int scrollX = e.view.ScrollX();
            ASSERT_EQ(e.TakeRuns(), ExpectedRun(widths, line, 2 - scrollX, 2, width))
                << "width " << width << ", scrollX " << scrollX;
        }
    }
}

// In scrolled text a click at x picks the column whose boundary is nearest to x − 1 + scrollX; of
// two equally near the smaller.
TEST(RowClipping, ClickPicksTheNearestColumnInScrolledText) {
    const CharWidths& widths = DefaultProportionalWidths();
    const std::string line = "Mij, wWm.; iiii mmmm \xE6\xF8\xE3\xF2 %@W lorem ipsum dolor sit amet";
    auto nearest = [&widths, &line](int target) {
        int best = 0;
        int bestDistance = 1000000;
        for (int c = 0; c <= static_cast<int>(line.size()); ++c) {
            const int d =
                std::abs(WidthOf(widths, line.substr(0, static_cast<size_t>(c))) - target);
            if (d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
        return best;
    };
    Editor e(120, 100, widths, {line.c_str()});
    for (const int s : {1, 37, 150}) {
        for (int x = 0; x < 120; ++x) {
            e.Track(SB_HORZ, s);
            e.Click(x, 5);
            ASSERT_EQ(e.view.Caret().nCol, nearest(x - 1 + s)) << "scrollX " << s << ", x " << x;
        }
    }
}

}  // namespace
}  // namespace display_test
