// The undo journal's memory budget: the oldest actions go past it, whole, and what stays replays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/undo_record.h"
#include "platform/clipboard.h"
#include "platform/constants.h"
#include "support/view_harness.h"

namespace {

constexpr unsigned long long kGiB = 1ULL << 30;

TEST(UndoBudget, IsAQuarterOfPhysicalMemoryAtMostTwoGiB) {
    struct Case {
        unsigned long long nPhysical;
        size_t nBudget;
    };
    const Case cases[] = {
        {0, 0},
        {1 * kGiB, 256u << 20},
        {8 * kGiB, 2 * kGiB},
        {9 * kGiB, 2 * kGiB},
        {~0ULL, 2 * kGiB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UndoBudgetFor(c.nPhysical), c.nBudget) << c.nPhysical;
    EXPECT_GT(DefaultUndoBudget(), 0u);
    EXPECT_LE(DefaultUndoBudget(), 2 * kGiB);
}

class UndoBudgetTest : public ::testing::Test, public ViewHarness {
  protected:
    // Select All, then Paste of the given text over it: a deleted selection and its chained
    // insertion.
    void ReplaceAllWith(const std::string& text) {
        CClipboard(host.Clipboard()).SetText(text);
        Focus();
        Command(ID_EDIT_SELECT_ALL);
        Command(ID_EDIT_PASTE);
    }
    std::string Text() const {
        std::string out;
        for (const std::string& line : ViewLines())
            out += (out.empty() ? "" : "\n") + line;
        return out;
    }
};

// Replace cycles on a text: past the budget the oldest cycles go, and undoing every cycle that
// stays leads back exactly to the text of the oldest one kept (a deleted selection whose
// insertion stayed alone would replay into the wrong text).
TEST_F(UndoBudgetTest, ReplaceCyclesKeepWithinTheBudgetAndReplay) {
    const auto textOf = [](int n) { return std::string(400, static_cast<char>('a' + n % 26)); };
    // Room for about three cycles of two records with 400 bytes each.
    view.SetUndoBudget(3 * 2 * (sizeof(UndoRecord) + 400));
    SetTextAndRefresh({textOf(0)});
    const int nCycles = 20;
    for (int n = 1; n <= nCycles; ++n) {
        ReplaceAllWith(textOf(n));
        EXPECT_LE(view.UndoBytes(), view.UndoBudget()) << n;
    }
    ASSERT_EQ(Text(), textOf(nCycles));
    const int nKept = view.UndoCount();
    ASSERT_EQ(nKept % 2, 0) << "an action lost one of its two records";
    EXPECT_EQ(nKept, 6);
    for (int i = 0; i < nKept / 2; ++i)
        Command(ID_EDIT_UNDO);
    EXPECT_EQ(view.UndoCount(), 0);
    EXPECT_EQ(Text(), textOf(nCycles - nKept / 2));
    // Redo goes forward again over every kept cycle.
    for (int i = 0; i < nKept / 2; ++i)
        Command(ID_EDIT_REDO);
    EXPECT_EQ(Text(), textOf(nCycles));
}

// The newest action stays whole even when it alone is over the budget: Undo always takes back
// what was just done.
TEST_F(UndoBudgetTest, NewestActionStaysOverTheBudget) {
    view.SetUndoBudget(10);
    SetTextAndRefresh({"old"});
    Type("xy");
    ReplaceAllWith(std::string(1000, 'n'));
    EXPECT_EQ(view.UndoCount(), 2);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), "xyold");
    EXPECT_EQ(view.UndoCount(), 0);
    // Undone records are not dropped: Redo brings the paste back.
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Text(), std::string(1000, 'n'));
}

// Many small typing records over a small budget: the oldest words go, the journal's room is
// given back on the way, and undoing what stays ends on a word boundary of the typed text.
TEST_F(UndoBudgetTest, TypingRunsPastTheBudgetDropTheOldestWords) {
    view.SetUndoBudget(40 * (sizeof(UndoRecord) + 4));
    SetTextAndRefresh({""});
    std::string typed;
    for (int n = 0; n < 2000; ++n)
        typed += "word ";
    Type(typed);
    EXPECT_LE(view.UndoBytes(), view.UndoBudget());
    EXPECT_GT(view.UndoCount(), 20);
    const int nKept = view.UndoCount();
    for (int i = 0; i < nKept; ++i)
        Command(ID_EDIT_UNDO);
    const std::string left = Text();
    EXPECT_EQ(left, typed.substr(0, left.size()));
    // Each word is a record, and each space after it another.
    EXPECT_EQ(typed.size() - left.size(), 5u * (nKept / 2) + (nKept % 2));
}

// New empties the journal and its count, so the next text has the whole budget.
TEST_F(UndoBudgetTest, NewFreesTheBudget) {
    SetTextAndRefresh({""});
    Type("some words here");
    EXPECT_GT(view.UndoBytes(), 0u);
    host.Desktop().QueueAnswer(IDNO);
    Command(ID_FILE_NEW);
    EXPECT_EQ(view.UndoBytes(), 0u);
    EXPECT_EQ(view.UndoCount(), 0);
}

}  // namespace
