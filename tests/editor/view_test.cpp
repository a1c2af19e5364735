// The editor view through the headless window: busy cursor, column under a click, text invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/view_harness.h"

namespace {

std::string Joined(const CQuorvelView& view) {
    std::string out;
    for (const auto& line : LinesOf(view.Lines()))
        out += (out.empty() ? "" : "|") + line;
    return out;
}

// The column whose boundary (the width of the prefix) is nearest to the target; ties go to the
// smaller column.
int NearestColumn(const CharWidths& widths, const std::string& line, int target) {
    int best = 0;
    int bestDistance = -1;
    int width = 0;
    for (int c = 0; c <= static_cast<int>(line.size()); ++c) {
        if (c > 0) width += widths[static_cast<unsigned char>(line[c - 1])];
        const int d = std::abs(width - target);
        if (bestDistance < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

class ViewTest : public ::testing::Test, public ViewHarness {
  protected:
    // At every cursor change, the text the view held then.
    ViewTest() {
        host.onCursor = [this](int nCursorId) {
            cursorTexts.emplace_back(nCursorId, Joined(view));
        };
    }

    int ClickColumn(const char* line, int x) {
        SetTextAndRefresh({line});
        Click(x, 5);
        return view.Caret().nCol;
    }

    std::vector<std::pair<int, std::string>> cursorTexts;
};

bool ShowedWait(const std::vector<int>& history) {
    return std::find(history.begin(), history.end(), IDC_WAIT) != history.end();
}

}  // namespace

// Deleting a selection shows the hourglass before the text changes and the I-beam after it.
TEST_F(ViewTest, SelectionDeletionShowsTheWaitCursorForItsWholeRun) {
    struct Case {
        std::string name;
        std::function<void()> setUp;
        UINT ch;
        std::string before;  // the text while the hourglass shows
        std::string after;   // the text when the I-beam is back
        std::string final;
    };
    const std::vector<Case> cases = {
        {"letter over three selected bytes",
         [this] {
             SetTextAndRefresh({"hello"});
             Held(VK_SHIFT, VK_RIGHT, 3);
         },
         'x', "hello", "lo", "xlo"},
        {"Backspace over two whole lines",
         [this] {
             SetTextAndRefresh({"one", "two", "three"});
             Held(VK_SHIFT, VK_DOWN, 2);
         },
         8, "one|two|three", "three", "three"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        ASSERT_TRUE(view.HasSelection());
        const size_t historyBefore = host.GetCursorHistory().size();
        cursorTexts.clear();

        Char(c.ch);

        const std::vector<int> history(host.GetCursorHistory().begin() + historyBefore,
                                       host.GetCursorHistory().end());
        EXPECT_EQ(history, (std::vector<int>{IDC_WAIT, IDC_IBEAM}));
        const std::vector<std::pair<int, std::string>> seen = {{IDC_WAIT, c.before},
                                                               {IDC_IBEAM, c.after}};
        EXPECT_EQ(cursorTexts, seen);
        EXPECT_EQ(view.CursorId(), IDC_IBEAM);
        EXPECT_EQ(Joined(view), c.final);
        EXPECT_FALSE(view.HasSelection());
    }
}

TEST_F(ViewTest, EditsWithoutASelectionShowNoWaitCursor) {
    SetTextAndRefresh({"hello", "world"});
    Char('x');
    Char(8);
    KeyDown(VK_DELETE);
    KeyDown(VK_RETURN);
    Char(13);
    Char(9);
    // A selection that a plain move removed, and one that a Shift move back onto the anchor
    // removed, leave nothing to delete.
    Held(VK_SHIFT, VK_RIGHT, 2);
    Key(VK_LEFT);
    Char('y');
    Held(VK_SHIFT, VK_RIGHT, 1);
    Held(VK_SHIFT, VK_LEFT, 1);
    Char('z');
    EXPECT_FALSE(ShowedWait(host.GetCursorHistory()));

    // An ignored character (Escape) leaves the selection alone.
    Held(VK_SHIFT, VK_RIGHT, 2);
    ASSERT_TRUE(view.HasSelection());
    Char(27);
    EXPECT_TRUE(view.HasSelection());
    EXPECT_FALSE(ShowedWait(host.GetCursorHistory()));
}

// A click at x asks for the column whose boundary is nearest to x − 1; the boundary of column c
// is the width of the first c bytes.
TEST_F(ViewTest, ClickColumnWithFixedWidths) {
    host.SetCharWidths(FixedWidths(10));
    struct Case {
        const char* line;
        int x;
        int col;
    };
    const Case cases[] = {
        {"", 0, 0},       {"", 50, 0},                          // an empty line
        {"abcde", 0, 0},                                        // left of the text
        {"abcde", 1, 0},  {"abcde", 500, 5},                    // beyond the end: the line's length
        {"abcde", 31, 3},                                       // right on a boundary
        {"abcde", 6, 0},  {"abcde", 26, 2},  {"abcde", 46, 4},  // halfway: the smaller column
        {"abcde", 7, 1},  {"abcde", 27, 3},  {"abcde", 47, 5},  // one pixel further
        {"abcde", 25, 2}, {"ab", 16, 1},     {"a", 6, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClickColumn(c.line, c.x), c.col) << '"' << c.line << "\" x " << c.x;
    }
}

TEST_F(ViewTest, ClickColumnIsTheNearestBoundaryOnEveryLength) {
    const CharWidths widths = FixedWidths(10);
    host.SetCharWidths(widths);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (int len = 0; len <= 17; ++len) {
        const std::string line = letters.substr(0, static_cast<size_t>(len));
        for (int x = 0; x <= 10 * len + 20; ++x) {
            ASSERT_EQ(ClickColumn(line.c_str(), x), NearestColumn(widths, line, x - 1))
                << "length " << len << " x " << x;
        }
    }
}

TEST_F(ViewTest, ClickColumnWithProportionalWidths) {
    CharWidths widths = FixedWidths(8);
    widths['m'] = 14;
    widths['i'] = 3;
    host.SetCharWidths(widths);
    // Boundaries of "mia": 0, 14, 17, 25.
    struct Case {
        int x;
        int col;
    };
    const Case cases[] = {
        {0, 0},   {8, 0},  {9, 1},  // 7 is halfway between 0 and 14
        {16, 1},  {17, 2},          // 15 is nearer 14, 16 nearer 17
        {22, 2},  {23, 3},          // 21 is halfway between 17 and 25
        {200, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClickColumn("mia", c.x), c.col) << "x " << c.x;

    // The default proportional table over a mixed line, at every x.
    host.SetCharWidths(DefaultProportionalWidths());
    const char* line = "Mij, wWm.; iiii mmmm \xE6\xF8\xE3\xF2 %@W lorem ipsum";
    for (int x = -3; x <= 400; ++x) {
        ASSERT_EQ(ClickColumn(line, x), NearestColumn(DefaultProportionalWidths(), line, x - 1))
            << "x " << x;
    }
}

// The line under a click is y ÷ 16 + 1, clamped to the text; the top margin is not subtracted.
TEST_F(ViewTest, ClickLine) {
    host.SetCharWidths(FixedWidths(10));
    SetTextAndRefresh({"aaa", "bbb", "ccc"});
    const std::pair<int, int> cases[] = {{0, 1}, {15, 1}, {16, 2}, {31, 2}, {32, 3}, {2000, 3}};
    for (const auto& [y, line] : cases) {
        Click(21, y);  // nearest boundary 20: column 2
        EXPECT_EQ(view.Caret(), (TextPos{2, line})) << "y " << y;
    }
}

// Up and Down keep the caret's pixel x and never pass the end of the shorter line.
TEST_F(ViewTest, VerticalMovesKeepThePixelColumn) {
    CharWidths widths = FixedWidths(8);
    widths['i'] = 5;
    widths['m'] = 13;
    host.SetCharWidths(widths);
    SetTextAndRefresh({"iiiiii", "mmm", "m"});
    Key(VK_RIGHT, 4);  // x 20
    Key(VK_DOWN);      // boundaries 0 13 26 39: 26 is nearest
    EXPECT_EQ(view.Caret(), (TextPos{2, 2}));
    Key(VK_UP);  // x 26: column 5 of the i's
    EXPECT_EQ(view.Caret(), (TextPos{5, 1}));
    Key(VK_END);
    Key(VK_DOWN, 2);
    EXPECT_EQ(view.Caret(), (TextPos{1, 3}));
    Key(VK_UP, 5);  // stops at line 1
    EXPECT_EQ(view.Caret().nLine, 1);
}

// The text model's invariants hold after every message of a long random stream.
TEST_F(ViewTest, InvariantsHoldUnderRandomMessages) {
    const UINT kNavKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
    const UINT kChars[] = {'a', 'q', 'x', 'O', 'Z', ' ', '.', ',', '_', '1', 0xE6, 0xB8,
                           8,   8,   9,   10,  13,  27,  1,   3,   15,  26,  127};
    for (const unsigned seed : {7u, 1251u, 20240611u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto roll = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        KeyUp(VK_SHIFT);
        KeyUp(VK_CONTROL);
        view.SetModeMirrors(false, false);
        SetTextAndRefresh({"one, two.three", "", "abc def", "x"});

        for (int step = 0; step < 4000; ++step) {
            const int r = roll(0, 99);
            const LPARAM point =
                MAKEPOINTLPARAM(roll(-5, 300), roll(0, 16 * (view.LineCount() + 2)));
            bool endsInSelectionUpdate = false;
            std::string what;
            if (r < 30) {
                const UINT vk = kNavKeys[roll(0, 7)];
                KeyDown(vk);
                what = "key " + std::to_string(vk);
                endsInSelectionUpdate = true;
            } else if (r < 35) {
                KeyDown(VK_SHIFT);
                what = "Shift down";
            } else if (r < 40) {
                KeyUp(VK_SHIFT);
                what = "Shift up";
            } else if (r < 42) {
                KeyDown(VK_CONTROL);
                what = "Ctrl down";
            } else if (r < 46) {
                KeyUp(VK_CONTROL);
                what = "Ctrl up";
            } else if (r < 50) {
                // Enter: the key-down, then the character the system sends after it.
                KeyDown(VK_RETURN);
                Char(view.IsCtrlHeld() ? 10 : 13);
                what = "Enter";
            } else if (r < 54) {
                KeyDown(VK_DELETE);
                what = "Delete";
            } else if (r < 75 || r >= 95) {
                const UINT ch = kChars[roll(0, static_cast<int>(std::size(kChars)) - 1)];
                Char(ch);
                what = "char " + std::to_string(ch);
            } else if (r < 81) {
                const WPARAM flags = MK_LBUTTON | (view.IsShiftHeld() ? MK_SHIFT : 0);
                view.SendMessage(WM_LBUTTONDOWN, flags, point);
                what = "button down";
                endsInSelectionUpdate = true;
            } else if (r < 87) {
                view.SendMessage(WM_MOUSEMOVE, roll(0, 1) ? MK_LBUTTON : 0, point);
                what = "mouse move";
            } else if (r < 91) {
                view.SendMessage(WM_LBUTTONUP, 0, point);
                what = "button up";
            } else if (r < 93) {
                view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
                what = "double-click";
            } else if (r < 94) {
                view.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
                what = "Select All";
            } else {
                view.SetModeMirrors(!view.IsCyrillic(), false);
                what = "mode";
            }
            SCOPED_TRACE("step " + std::to_string(step) + ", " + what);

            ASSERT_NO_FATAL_FAILURE(CheckTextInvariants(view));
            // A move or a button press that leaves no selection puts both its ends at the caret.
            if (!view.HasSelection() && endsInSelectionUpdate) {
                ASSERT_EQ(view.SelectionStart(), view.Caret());
            }
            // No long operation leaves the hourglass behind.
            ASSERT_EQ(view.CursorId(), IDC_IBEAM);
        }
    }
}

// A modifier released while another window had the focus does not stay held in the view.
TEST_F(ViewTest, FocusChangeForgetsHeldModifiers) {
    SetTextAndRefresh({"abc"});
    KeyDown(VK_SHIFT);
    KeyDown(VK_CONTROL);
    view.SendMessage(WM_KILLFOCUS, 0, 0);
    view.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(view.IsShiftHeld());
    EXPECT_FALSE(view.IsCtrlHeld());
    KeyDown(VK_RIGHT);  // a plain move: no selection, one column, not a word jump
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.Caret().nCol, 1);
}
