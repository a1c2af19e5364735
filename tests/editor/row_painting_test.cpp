// Row painting: which rows an edit, a caret move and a paint request draw, the selection's colours,
// the margins, the row under a deleted last line, and where the caret stands and when it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/drawing_harness.h"

namespace display_test {
namespace {

std::vector<std::string> NumberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

bool HasFill(const std::vector<DrawOp>& fills, const RECT& rect) {
    for (const DrawOp& f : fills) {
        if (f.rect.left == rect.left && f.rect.top == rect.top && f.rect.right == rect.right &&
            f.rect.bottom == rect.bottom && f.backColor == kBack) {
            return true;
        }
    }
    return false;
}

// Typing draws the changed row alone and fills the rest of it; a paint request draws every row
// the window shows, also in a window taller than fifty rows.
TEST(RowPainting, TypingDrawsItsRowAndAPaintDrawsEveryRow) {
    struct Case {
        int height;
        int rows;  // rows that start inside the window
        int line;  // the line typed on
    };
    const Case cases[] = {{400, 25, 3}, {1000, 63, 3}, {1000, 63, 56}};
    const std::vector<std::string> text = NumberedLines(70);
    const CharWidths widths = FixedWidths(10);
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", line " + std::to_string(c.line));
        Editor e(640, c.height, widths, text);
        e.GoTo(c.line, 0);
        ASSERT_EQ(e.view.TopLine(), 0);
        e.host.TakeDrawing();

        e.Char('x');
        const std::string typed = "x" + text[static_cast<size_t>(c.line - 1)];
        const int y = 2 + 16 * (c.line - 1);
        const auto [runs, fills] = e.TakeDrawn();
        EXPECT_EQ(runs, (std::vector<TextRun>{{typed, 2, y, kBlack, kBack}}));
        const int right = e.host.GetClientRect().right;
        EXPECT_TRUE(HasFill(fills, RECT{2 + WidthOf(widths, typed), y, right, y + 16}));

        e.Paint();
        std::vector<TextRun> all;
        for (int r = 0; r < c.rows; ++r) {
            const std::string line = r + 1 == c.line ? typed : text[static_cast<size_t>(r)];
            all.push_back({line, 2, 2 + 16 * r, kBlack, kBack});
        }
        EXPECT_EQ(e.TakeRuns(), all);
    }
}

TEST(RowPainting, CaretMovesInsideTheWindowDrawNothing) {
    Editor e(640, 400, FixedWidths(10), {"alpha beta", "gamma", "delta"});
    struct Move {
        const char* name;
        void (*act)(Editor&);
    };
    const Move moves[] = {
        {"Right", [](Editor& ed) { ed.Key(VK_RIGHT); }},
        {"Left", [](Editor& ed) { ed.Key(VK_LEFT); }},
        {"Down", [](Editor& ed) { ed.Key(VK_DOWN); }},
        {"Up", [](Editor& ed) { ed.Key(VK_UP); }},
        {"End", [](Editor& ed) { ed.Key(VK_END); }},
        {"Home", [](Editor& ed) { ed.Key(VK_HOME); }},
        {"Ctrl+Right", [](Editor& ed) { ed.Held(VK_CONTROL, VK_RIGHT); }},
        {"Ctrl+PgDn", [](Editor& ed) { ed.Held(VK_CONTROL, VK_NEXT); }},
        {"click", [](Editor& ed) { ed.Click(31, 20); }},
    };
    for (const Move& m : moves) {
        const int oldX = e.host.Caret().x;
        const int oldY = e.host.Caret().y;
        m.act(e);
        EXPECT_TRUE(e.host.TakeDrawing().empty()) << m.name;
        EXPECT_TRUE(e.host.Caret().x != oldX || e.host.Caret().y != oldY) << m.name;
        EXPECT_TRUE(e.host.Caret().IsVisible()) << m.name;
    }
}

// Only selected characters are highlighted: not the space right of a line's end, and nothing of
// an empty line inside the selection.
TEST(RowPainting, SelectionOverAnEmptyLine) {
    Editor e(640, 400, FixedWidths(10), {"first", "second", "abcdef", "", "ghijkl", "last"});
    e.Drag(21, 40, 31, 72);  // line 3 column 2 to line 5 column 3
    ASSERT_TRUE(e.view.HasSelection());
    ASSERT_EQ(e.view.SelectionStart(), (TextPos{2, 3}));
    ASSERT_EQ(e.view.SelectionEnd(), (TextPos{3, 5}));
    const std::vector<TextRun> line3 = {{"ab", 2, 34, kBlack, kBack},
                                        {"cdef", 22, 34, kWhite, kSelBack}};
    const std::vector<TextRun> line5 = {{"ghi", 2, 66, kWhite, kSelBack},
                                        {"jkl", 32, 66, kBlack, kBack}};
    std::vector<TextRun> changed = line3;
    changed.insert(changed.end(), line5.begin(), line5.end());
    EXPECT_EQ(e.TakeRuns(), changed);

    e.Paint();
    const auto [runs, fills] = e.TakeDrawn();
    std::vector<TextRun> all = {{"first", 2, 2, kBlack, kBack}, {"second", 2, 18, kBlack, kBack}};
    all.insert(all.end(), changed.begin(), changed.end());
    all.push_back({"last", 2, 82, kBlack, kBack});
    EXPECT_EQ(runs, all);
    for (const DrawOp& f : fills)
        EXPECT_EQ(f.backColor, kBack);
    const int right = e.host.GetClientRect().right;
    EXPECT_TRUE(HasFill(fills, RECT{62, 34, right, 50}));  // right of line 3's selected end
    EXPECT_TRUE(HasFill(fills, RECT{2, 50, right, 66}));   // the empty line 4
}

// A row is redrawn when only the start of its selected columns moved.
TEST(RowPainting, MovingTheSelectionStartRedrawsItsRow) {
    Editor e(640, 400, FixedWidths(10), {"first", "second", "abcdef", "", "ghijkl", "last"});
    e.Drag(31, 72, 21, 40);  // backwards: the caret at the start, line 3 column 2
    e.host.TakeDrawing();
    e.Held(VK_SHIFT, VK_LEFT);
    ASSERT_EQ(e.view.SelectionStart(), (TextPos{1, 3}));
    EXPECT_EQ(e.TakeRuns(), (std::vector<TextRun>{{"a", 2, 34, kBlack, kBack},
                                                  {"bcdef", 12, 34, kWhite, kSelBack}}));
}

// The left margin is 2 − scrollX pixels wide, and gone from scrollX 2 on; the top margin stays.
TEST(RowPainting, MarginsFollowTheHorizontalScroll) {
    for (const int scrollX : {0, 1, 2, 5}) {
        SCOPED_TRACE("scrollX " + std::to_string(scrollX));
        Editor e(100, 100, FixedWidths(10), {"abcdefghijklmnopqrstuvwxyz", "ab"});
        e.Track(SB_HORZ, scrollX);
        e.host.TakeDrawing();
        e.Paint();
        const std::vector<DrawOp> fills = e.TakeFills();
        const RECT client = e.host.GetClientRect();
        int leftMargins = 0;
        for (const DrawOp& f : fills) {
            EXPECT_EQ(f.backColor, kBack);
            if (f.rect.left == 0 && f.rect.top == 0 && f.rect.bottom == client.bottom) {
                ++leftMargins;
                EXPECT_EQ(f.rect.right, 2 - scrollX);
            }
        }
        EXPECT_EQ(leftMargins, scrollX < 2 ? 1 : 0);
        EXPECT_TRUE(HasFill(fills, RECT{0, 0, client.right, 2}));
        EXPECT_TRUE(HasFill(fills, RECT{0, 34, client.right, client.bottom}));
    }
}

// The row of a deleted last line is covered by background and drawn again when a line comes back
// to it, even one with the same text.
TEST(RowPainting, RowOfADeletedLastLine) {
    Editor e(640, 400, FixedWidths(10), {"aaa", "bbb", "ccc"});
    e.GoTo(2, 3);
    e.host.TakeDrawing();
    e.Key(VK_DELETE);
    const auto [runs, fills] = e.TakeDrawn();
    EXPECT_EQ(runs, (std::vector<TextRun>{{"bbbccc", 2, 18, kBlack, kBack}}));
    const RECT client = e.host.GetClientRect();
    EXPECT_TRUE(HasFill(fills, RECT{0, 34, client.right, client.bottom}));

    e.Key(VK_RETURN);  // the caret is still at column 3: "bbb" and "ccc" again
    EXPECT_EQ(e.TakeRuns(),
              (std::vector<TextRun>{{"bbb", 2, 18, kBlack, kBack}, {"ccc", 2, 34, kBlack, kBack}}));
}

// The caret stands at (width of the prefix − scrollX + 1, (line − topLine − 1)·16 + 2) and shows
// only while it lies inside the window; scrolling it back in shows it again.
TEST(RowPainting, CaretPositionAndVisibility) {
    struct Case {
        int col;
        int scrollX;
        bool visible;
        int x;
    };
    const Case across[] = {
        {0, 0, true, 1},    {3, 0, true, 31},     {3, 5, true, 26},     {3, 31, false, 0},
        {3, 30, true, 1},   {50, 302, false, 0},  {50, 303, true, 198}, {50, 501, false, 0},
        {50, 500, true, 1}, {50, 310, true, 191},
    };
    Editor wide(200, 100, FixedWidths(10), {std::string(100, 'a')});
    for (const Case& c : across) {
        SCOPED_TRACE("column " + std::to_string(c.col) + ", scrollX " + std::to_string(c.scrollX));
        wide.GoTo(1, c.col);
        wide.Track(SB_HORZ, c.scrollX);
        ASSERT_EQ(wide.view.ScrollX(), c.scrollX);
        EXPECT_EQ(wide.host.Caret().IsVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(wide.host.Caret().x, c.x);
            EXPECT_EQ(wide.host.Caret().y, 2);
        }
    }

    struct Row {
        int line;
        int topLine;
        bool visible;
        int y;
    };
    const Row down[] = {
        {5, 4, true, 2},    {5, 5, false, 0},  {5, 0, true, 66},   {27, 4, true, 354},
        {28, 4, true, 370}, {29, 4, false, 0}, {29, 5, true, 370}, {2, 1, true, 2},
    };
    Editor tall(640, 400, FixedWidths(10), NumberedLines(40));
    for (const Row& r : down) {
        SCOPED_TRACE("line " + std::to_string(r.line) + ", topLine " + std::to_string(r.topLine));
        tall.GoTo(r.line, 2);
        tall.Track(SB_VERT, r.topLine);
        ASSERT_EQ(tall.view.TopLine(), r.topLine);
        EXPECT_EQ(tall.host.Caret().IsVisible(), r.visible);
        if (r.visible) {
            EXPECT_EQ(tall.host.Caret().x, 21);
            EXPECT_EQ(tall.host.Caret().y, r.y);
        }
    }
}

// The caret goes with the focus and comes back with it, shown or hidden as it was.
TEST(RowPainting, FocusTakesAndGivesBackTheCaret) {
    Editor e(640, 400, FixedWidths(10), NumberedLines(40));
    e.GoTo(3, 4);
    e.view.SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(e.host.Caret().exists);
    e.view.SendMessage(WM_SETFOCUS);
    EXPECT_TRUE(e.host.Caret().IsVisible());
    EXPECT_EQ(e.host.Caret().x, 41);
    EXPECT_EQ(e.host.Caret().y, 34);
    EXPECT_EQ(e.host.Caret().width, 2);
    EXPECT_EQ(e.host.Caret().height, 16);

    e.Track(SB_VERT, 5);  // line 3 is above the window now
    ASSERT_FALSE(e.host.Caret().IsVisible());
    e.view.SendMessage(WM_KILLFOCUS);
    e.view.SendMessage(WM_SETFOCUS);
    EXPECT_FALSE(e.host.Caret().IsVisible());
    e.Track(SB_VERT, 0);
    EXPECT_TRUE(e.host.Caret().IsVisible());
}

}  // namespace
}  // namespace display_test
