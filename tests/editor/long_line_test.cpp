// Lines long enough for the width index: what their rows draw, where clicks and caret moves put
// the caret, the widths through edits, and a horizontal bar scaled past the int range.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "display/line_widths.h"
#include "editor/drawing_harness.h"

namespace display_test {
namespace {

// A line of the pool's bytes, longer than the index takes.
std::string LongLine(size_t nBytes, unsigned seed) {
    const std::string pool = "iIl.,mMW@% abcwxyz0\xE6\xF8\xC6\xE3";
    std::mt19937 rng(seed);
    std::string line(nBytes, ' ');
    for (char& c : line)
        c = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
    return line;
}

long long Width(const CharWidths& widths, std::string_view text) {
    long long width = 0;
    for (const char c : text)
        width += widths[static_cast<unsigned char>(c)];
    return width;
}

// The run of text [from, to) of a row starting at x by the rules: the characters wholly left of
// the window go, then it is cut after the character that crosses the right edge.
void AddRun(std::vector<TextRun>& runs, const CharWidths& widths, const std::string& line,
            size_t from, size_t to, long long x, int width, bool bSelected) {
    x += Width(widths, std::string_view(line).substr(0, from));
    while (from < to && x + widths[static_cast<unsigned char>(line[from])] <= 0)
        x += widths[static_cast<unsigned char>(line[from++])];
    if (from == to || x >= width) return;
    size_t end = from;
    for (long long w = x; end < to && w <= width; ++end)
        w += widths[static_cast<unsigned char>(line[end])];
    runs.push_back(TextRun{line.substr(from, end - from), static_cast<int>(x), 2,
                           bSelected ? kWhite : kBlack, bSelected ? kSelBack : kBack});
}

TEST(LongLine, RowsDrawTheVisibleRunsAtEveryPlace) {
    const CharWidths& widths = DefaultProportionalWidths();
    const std::string line = LongLine(3 * kIndexedLineBytes + 1234, 77);
    const long long lineWidth = Width(widths, line);
    const int width = 300;
    Editor e(width, 100, widths, {line});
    for (const long long s : {0LL, 1LL, 2LL, 3LL, 9999LL, lineWidth / 3, lineWidth / 2 + 7,
                              lineWidth - 400, lineWidth + 3 - width}) {
        e.Track(SB_HORZ, static_cast<int>(s));
        const long long scrollX = e.view.ScrollX();
        ASSERT_EQ(scrollX, s);
        std::vector<TextRun> expected;
        AddRun(expected, widths, line, 0, line.size(), 2 - scrollX, width, false);
        ASSERT_EQ(e.TakeRuns(), expected) << "scrollX " << scrollX;
    }
    // A selection from a column inside the window's first run on to a column after it, each of
    // the three runs cut on its own.
    const long long scrollX = lineWidth / 2;
    e.Track(SB_HORZ, static_cast<int>(scrollX));
    e.Click(40, 8);
    const size_t from = static_cast<size_t>(e.view.Caret().nCol);
    e.Held(VK_SHIFT, VK_RIGHT, 5);
    e.host.TakeDrawing();
    e.Track(SB_HORZ, static_cast<int>(scrollX + 1));
    std::vector<TextRun> expected;
    AddRun(expected, widths, line, 0, from, 1 - scrollX, width, false);
    AddRun(expected, widths, line, from, from + 5, 1 - scrollX, width, true);
    AddRun(expected, widths, line, from + 5, line.size(), 1 - scrollX, width, false);
    EXPECT_EQ(e.TakeRuns(), expected);
}

// Clicks, End, Up and Down pick the columns measuring from the line's start picks.
TEST(LongLine, CaretPlacesAgreeWithMeasuringFromTheStart) {
    const CharWidths& widths = DefaultProportionalWidths();
    const std::string line = LongLine(2 * kIndexedLineBytes + 99, 5);
    const std::string shortLine = "iiiiii mmmmmm WWWW";
    const long long lineWidth = Width(widths, line);
    const int width = 400;
    Editor e(width, 100, widths, {line, shortLine});
    AdvanceTable advances{};
    for (size_t b = 0; b < advances.size(); ++b)
        advances[b] = widths[b];
    e.Key(VK_END);
    ASSERT_EQ(e.view.Caret().nCol, static_cast<int>(line.size()));
    ASSERT_EQ(e.view.ScrollX(), lineWidth + 3 - width);
    for (const int x : {0, 1, 2, 37, 200, 399}) {
        e.Click(x, 8);
        const long long scrollX = e.view.ScrollX();
        ASSERT_EQ(e.view.Caret(), (TextPos{ColumnAtX(advances, line, x + scrollX - 1), 1}))
            << "x " << x;
    }
    // Down to the short line keeps the pixel x, far right of that line's end.
    e.Click(150, 8);
    const long long scrollX = e.view.ScrollX();
    e.Key(VK_DOWN);
    EXPECT_EQ(e.view.Caret(), (TextPos{ColumnAtX(advances, shortLine, 150 + scrollX - 1), 2}));
    e.Key(VK_UP);
    EXPECT_EQ(e.view.Caret().nLine, 1);
    e.Key(VK_HOME);
    EXPECT_EQ(e.view.ScrollX(), 0);
}

// Typing, Tab, Backspace and Delete at the line's start, inside and at its end keep its width
// exactly the sum of its advances.
TEST(LongLine, EditsKeepTheLineWidthExact) {
    const CharWidths& widths = DefaultProportionalWidths();
    Editor e(300, 100, widths, {LongLine(kIndexedLineBytes + 4097, 9)});
    const auto check = [&e, &widths](const char* where) {
        const std::string now = e.ViewLines().front();
        ASSERT_EQ(e.view.MaxLineWidth(), Width(widths, now)) << where;
        CheckTextInvariants(e.view);
    };
    e.Key(VK_END);
    e.Type("WWm");
    check("typed at the end");
    e.Char(8, 2);
    check("Backspace at the end");
    e.Key(VK_HOME);
    e.Char(9);
    e.Type("@@");
    check("Tab and typing at the start");
    e.Key(VK_DELETE, 3);
    check("Delete at the start");
    e.Click(150, 8);
    e.Type("ii");
    e.Char(8);
    check("typed and Backspace inside");
    e.Key(VK_RETURN);
    e.Char(8);
    check("Enter and Backspace inside");
}

// Two long lines of one length: a click or a key onto the other makes it the working copy.
TEST(LongLine, TheWorkingCopyFollowsTheCaretBetweenLinesOfOneLength) {
    const CharWidths& widths = DefaultProportionalWidths();
    const std::string first = LongLine(kIndexedLineBytes + 10, 1);
    const std::string second = LongLine(kIndexedLineBytes + 10, 2);
    Editor e(300, 100, widths, {first, second});
    e.Click(50, 8);
    e.Click(50, 24);
    CheckTextInvariants(e.view);
    const TextPos caret = e.view.Caret();
    ASSERT_EQ(caret.nLine, 2);
    e.Type("W");
    std::string typed = second;
    typed.insert(static_cast<size_t>(caret.nCol), "W");
    EXPECT_TRUE(e.ViewLines()[0] == first);
    EXPECT_TRUE(e.ViewLines()[1] == typed);
    e.Key(VK_UP);
    CheckTextInvariants(e.view);
    e.Key(VK_DOWN);
    e.Char(8);
    CheckTextInvariants(e.view);
    EXPECT_TRUE(e.ViewLines()[1] == second);
    EXPECT_EQ(e.view.MaxLineWidth(), std::max(Width(widths, first), Width(widths, second)));
}

// A line wider than an int reaches: the bar counts scaled units, the thumb and the pages move the
// text as far as the line goes, and the caret follows End and Home.
TEST(LongLine, HorizontalBarIsScaledPastTheIntRange) {
    const CharWidths widths = FixedWidths(1000);
    const std::string line(3 * 1000 * 1000, 'a');
    const long long lineWidth = 1000LL * static_cast<long long>(line.size());
    const int width = 400;
    Editor e(width, 100, widths, {line});
    SCROLLINFO info;
    e.host.GetScrollInfo(SB_HORZ, &info);
    ASSERT_GT(info.nMax, 0);
    ASSERT_LT(info.nMax, INT_MAX / 2);
    // The thumb at the end of its range: the line's end at the window's edge.
    e.Track(SB_HORZ, INT_MAX);
    EXPECT_EQ(e.view.ScrollX(), lineWidth + 3 - width);
    e.view.SendMessage(WM_HSCROLL, SB_PAGELEFT, 0);
    EXPECT_EQ(e.view.ScrollX(), lineWidth + 3 - width - (width - 3 - 1));
    e.view.SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_EQ(e.view.ScrollX(), lineWidth + 3 - width);
    e.view.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(e.view.ScrollX(), lineWidth + 3 - width);
    e.host.TakeDrawing();
    e.Track(SB_HORZ, info.nMax / 2);
    const long long middle = e.view.ScrollX();
    EXPECT_NEAR(static_cast<double>(middle), static_cast<double>(lineWidth) / 2, 2000.0);
    std::vector<TextRun> expected;
    AddRun(expected, widths, line, 0, line.size(), 2 - middle, width, false);
    EXPECT_EQ(e.TakeRuns(), expected);
    e.Key(VK_END);
    EXPECT_EQ(e.view.ScrollX(), lineWidth + 3 - width);
    e.Char('b');
    EXPECT_EQ(e.view.MaxLineWidth(), lineWidth + 1000);
    EXPECT_EQ(e.view.ScrollX(), lineWidth + 1000 + 3 - width);
    e.Key(VK_HOME);
    EXPECT_EQ(e.view.ScrollX(), 0);
}

}  // namespace
}  // namespace display_test
