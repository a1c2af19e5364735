// Spelling marks as painted: the rows an edit repaints show the marks the plain word check finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/spell_checker.h"
#include "editor/drawing_harness.h"
#include "resources/resource_ids.h"

namespace display_test {
namespace {

// A dictionary of a few English words.
class FewWords : public ISpellChecker {
  public:
    bool HasLanguage(SpellLanguage language) const override {
        return language == SpellLanguage::English;
    }
    bool Check(SpellLanguage, const CString& word) override { return m_words.count(word) != 0; }
    std::vector<CString> Suggest(SpellLanguage, const CString&) override { return {}; }
    void Add(SpellLanguage, const CString& word) override { m_words.insert(word); }

  private:
    // The hyphenated entry is looked up whole, so "wel-known" is unknown as one word. "helo",
    // "wrld", "abcd" and "xyz" are missing from the set, which is what earns them marks.
    std::set<CString> m_words{"hello", "world", "good", "abc", "well-known"};
};

// Columns turn into pixels by plain multiplication, which holds only because the editor under test
// is given fixed widths of this same value.
constexpr int kCharWidth = 10;
constexpr int kLineHeight = 16;

struct Mark {
    int x1;
    int x2;
    bool operator==(const Mark& o) const { return x1 == o.x1 && x2 == o.x2; }
};
// Lets a failed comparison print the marks as half-open pixel ranges.
std::ostream& operator<<(std::ostream& out, const Mark& m) {
    return out << "[" << m.x1 << ", " << m.x2 << ")";
}
using Screen = std::map<int, std::vector<Mark>>;  // each row's top: its marks, left to right

// What the window shows after these draws: text and fills paint over the marks under them.
void Apply(Screen& screen, const std::vector<DrawOp>& draws) {
    // The order of the draws matters: a fill wipes the marks drawn before it, while a wave drawn
    // after the fill stays.
    for (const DrawOp& op : draws) {
        if (op.kind == DrawOp::Kind::Wave) {
            // A wave ends at the bottom of its row, so a bottom of 18 gives the row top 2, the key
            // Expected uses for the first visible row. Marks keep their draw order, and the
            // comparison is sensitive to it.
            screen[op.rect.bottom - kLineHeight].push_back({op.rect.left, op.rect.right});
            continue;
        }
        for (auto& [top, marks] : screen) {
            // A mark takes up the last three pixel lines of its row, 15 to 17 for a row with top
            // 2. A draw that misses that band leaves the marks alone.
            if (op.rect.top >= top + kLineHeight || op.rect.bottom <= top + kLineHeight - 3)
                continue;
            // Touching any part of a mark removes all of it, so a repaint that cuts into a word
            // must draw its whole mark again. A fill that starts at 92 spares the mark [52, 92).
            marks.erase(std::remove_if(marks.begin(), marks.end(),
                                       [&op](const Mark& m) {
                                           return m.x1 < op.rect.right && op.rect.left < m.x2;
                                       }),
                        marks.end());
        }
    }
    // Rows without marks must go, because Expected makes no entry for them and the maps would
    // compare unequal.
    for (auto it = screen.begin(); it != screen.end();)
        it = it->second.empty() ? screen.erase(it) : std::next(it);
}

// The marks the view's own list of unknown words (the plain check, no row kept) calls for.
Screen Expected(Editor& e) {
    Screen screen;
    // Text starts two pixels from the left edge, less the scroll: unscrolled, "wrld" at columns 5
    // to 9 spans 52 to 92.
    const int x = 2 - e.view.ScrollX();
    const int right = e.host.GetClientRect().right;
    for (const auto& word : e.view.VisibleMisspellings()) {
        // Marks are clipped to the client area. Scrolled by 100, columns 8 to 12 give -18 to 22,
        // cut to [0, 22), while columns 5 to 9 end at -8 and are dropped below.
        const int x1 = std::max(x + kCharWidth * word.nStart, 0);
        const int x2 = std::min(x + kCharWidth * word.nEnd, right);
        if (x2 > x1)
            screen[2 + kLineHeight * (word.nLine - e.view.TopLine() - 1)].push_back({x1, x2});
    }
    return screen;
}

TEST(SpellMarks, EditsRepaintTheMarksThePlainCheckFinds) {
    const std::vector<std::string> text = {
        "helo wrld good helo",
        "abc abc abcd abc",
        "a row past the edge: wrld good wrld good wrld good wrld good wrld good wrld good",
        "well-known wel-known",
    };
    Editor e(400, 200, FixedWidths(kCharWidth), text);
    FewWords words;
    e.view.SetSpellChecker(&words, "");
    e.Paint();
    // This picture lives through all the steps, so a mark that an edit fails to wipe or redraw
    // shows up as a difference.
    Screen screen;
    Apply(screen, e.host.TakeDrawing());
    ASSERT_EQ(screen, Expected(e));

    struct Step {
        const char* name;
        void (*act)(Editor&);
    };
    // The steps share one editor and run in order: many start from the caret, text, scroll or undo
    // records that earlier steps left, so moving or removing one changes what the later ones test.
    const Step steps[] = {
        {"a letter fixes the word at the caret", [](Editor& ed) { ed.GoTo(1, 2), ed.Type("l"); }},
        {"the caret leaves it", [](Editor& ed) { ed.Key(VK_END); }},
        {"a new unknown word at the end", [](Editor& ed) { ed.Type(" xyz"); }},
        {"the caret leaves the new word", [](Editor& ed) { ed.Key(VK_HOME); }},
        {"a space deleted joins two words", [](Editor& ed) { ed.GoTo(2, 4), ed.Char(8); }},
        {"the space back splits them", [](Editor& ed) { ed.Type(" "); }},
        {"a letter like its neighbours", [](Editor& ed) { ed.GoTo(2, 1), ed.Type("b"); }},
        {"and taken away", [](Editor& ed) { ed.Char(8); }},
        {"a hyphen joins two words", [](Editor& ed) { ed.GoTo(2, 3), ed.Char(8), ed.Type("-"); }},
        {"a digit keeps a word from the check", [](Editor& ed) { ed.GoTo(2, 9), ed.Type("4"); }},
        {"typing moves words past the edge", [](Editor& ed) { ed.GoTo(3, 0), ed.Type("wrld "); }},
        {"a letter inside the hyphened word", [](Editor& ed) { ed.GoTo(4, 13), ed.Type("l"); }},
        {"the end of the long row scrolls", [](Editor& ed) { ed.GoTo(3, 0), ed.Key(VK_END); }},
        {"typing while scrolled", [](Editor& ed) { ed.Type(" helo"), ed.Key(VK_LEFT, 6); }},
        {"a word typed while scrolled", [](Editor& ed) { ed.Key(VK_LEFT, 10), ed.Type("good "); }},
        {"an Undo while scrolled", [](Editor& ed) { ed.Command(ID_EDIT_UNDO); }},
        {"back to the start", [](Editor& ed) { ed.Key(VK_HOME); }},
        {"undo after undo",
         [](Editor& ed) {
             for (int i = 0; i < 6; ++i)
                 ed.Command(ID_EDIT_UNDO);
         }},
        {"a line split carries the marks down",
         [](Editor& ed) { ed.GoTo(1, 5), ed.Key(VK_RETURN); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(e);
        Apply(screen, e.host.TakeDrawing());
        // Stops at the first difference, since a wrong picture would carry over into every later
        // step.
        ASSERT_EQ(screen, Expected(e));
    }
    // A full paint draws the same marks from nothing but what the rows kept.
    e.Paint();
    // Starts empty, so marks from earlier draws cannot stand in for one the full paint misses.
    Screen painted;
    Apply(painted, e.host.TakeDrawing());
    EXPECT_EQ(painted, Expected(e));
}

}  // namespace
}  // namespace display_test
