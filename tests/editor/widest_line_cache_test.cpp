// The widest-line cache: the ten widest lines, widest first, after a rebuild and after each edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/drawing_harness.h"

namespace display_test {
namespace {

using Entries = std::vector<std::pair<int, int>>;  // (line number, width), widest first

// The cache's entries by line number; 0 for a handle that is no line of the text.
Entries EntriesOf(const Editor& e) {
    // The handles come in text order, so a handle's index here plus one is its line number. The
    // expected tables can then name lines by number.
    const std::vector<POSITION> lines = e.LinePositions();
    Entries entries;
    // The cache's own order is kept, so comparing the result with a table checks the sequence as
    // well as the contents. No table holds line number 0, so a handle that has left the text makes
    // the comparison fail.
    for (const auto& [pos, width] : e.view.WidthCacheEntries()) {
        const auto at = std::find(lines.begin(), lines.end(), pos);
        entries.emplace_back(at == lines.end() ? 0 : static_cast<int>(at - lines.begin()) + 1,
                             width);
    }
    return entries;
}

// Lines of the given lengths, each of its own letter.
std::vector<std::string> LinesOfLengths(const std::vector<int>& lengths) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < lengths.size(); ++i)
        lines.emplace_back(static_cast<size_t>(lengths[i]), static_cast<char>('a' + i));
    return lines;
}

TEST(WidestLineCache, RebuildKeepsTheTenWidestWidestFirst) {
    struct Case {
        std::string name;
        std::vector<int> lengths;
        Entries entries;
    };
    const std::vector<Case> cases = {
        {"twelve distinct widths",
         {3, 12, 7, 0, 5, 11, 1, 9, 2, 10, 8, 6},
         {{2, 120},
          {6, 110},
          {10, 100},
          {8, 90},
          {11, 80},
          {3, 70},
          {12, 60},
          {5, 50},
          {1, 30},
          {9, 20}}},
        {"three lines, one empty", {2, 0, 4}, {{3, 40}, {1, 20}, {2, 0}}},
        {"a single empty line", {0}, {{1, 0}}},
        {"equal widths: the earlier line first, none past the tenth",
         {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
         {{1, 50},
          {2, 50},
          {3, 50},
          {4, 50},
          {5, 50},
          {6, 50},
          {7, 50},
          {8, 50},
          {9, 50},
          {10, 50}}},
        {"an eleventh line as wide as the tenth entry",
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1},
         {{1, 100},
          {2, 90},
          {3, 80},
          {4, 70},
          {5, 60},
          {6, 50},
          {7, 40},
          {8, 30},
          {9, 20},
          {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first paint measures the text, which the cache has not seen before.
        Editor e(640, 480, FixedWidths(10), LinesOfLengths(c.lengths));
        EXPECT_EQ(EntriesOf(e), c.entries);
        // Taking front() needs at least one expected entry in each case; even a text of one empty
        // line gives one, of width 0.
        EXPECT_EQ(e.view.MaxLineWidth(), c.entries.front().second);
    }
}

TEST(WidestLineCache, EditsKeepTheCacheInOrder) {
    // Widths 30 120 70 0 50 110 10 90 20 100 80 60; lines 4 and 7 are outside the cache. A space
    // is 100 pixels wide, so that a Tab (four spaces) widens a line by 400 in one edit.
    const std::vector<int> base = {3, 12, 7, 0, 5, 11, 1, 9, 2, 10, 8, 6};
    CharWidths widths = FixedWidths(10);
    // No starting line contains a space, so this changes no width until a Tab is typed.
    widths[' '] = 100;
    struct Case {
        std::string name;
        std::vector<int> lengths;
        std::function<void(Editor&)> edit;
        Entries entries;
    };
    const std::vector<Case> cases = {
        {"the widest line shortened moves to its new place",
         base,
         [](Editor& e) {
             e.GoTo(2, 4);
             e.Held(VK_SHIFT, VK_END);
             e.Char(8);
         },
         {{6, 110},
          {10, 100},
          {8, 90},
          {11, 80},
          {3, 70},
          {12, 60},
          {5, 50},
          {2, 40},
          {1, 30},
          {9, 20}}},
        {"the widest line shortened to the tail's width is left out",
         base,
         [](Editor& e) {
             e.GoTo(2, 2);
             e.Held(VK_SHIFT, VK_END);
             e.Char(8);
         },
         {{6, 110}, {10, 100}, {8, 90}, {11, 80}, {3, 70}, {12, 60}, {5, 50}, {1, 30}, {9, 20}}},
        {"the widest line shortened below the tail is left out",
         base,
         [](Editor& e) {
             // One byte remains, 10 pixels, less than the tail's 20. Again the cache is left with
             // nine entries.
             e.GoTo(2, 1);
             e.Held(VK_SHIFT, VK_END);
             e.Char(8);
         },
         {{6, 110}, {10, 100}, {8, 90}, {11, 80}, {3, 70}, {12, 60}, {5, 50}, {1, 30}, {9, 20}}},
        {"a line edited to the tail's width is not added",
         base,
         [](Editor& e) {
             e.GoTo(7, 1);
             e.Char('g');
         },
         {{2, 120},
          {6, 110},
          {10, 100},
          {8, 90},
          {11, 80},
          {3, 70},
          {12, 60},
          {5, 50},
          {1, 30},
          {9, 20}}},
        {"a line edited past the tail enters after its equals and the narrowest goes",
         base,
         [](Editor& e) {
             e.GoTo(7, 1);
             e.Char('g', 2);
         },
         {{2, 120},
          {6, 110},
          {10, 100},
          {8, 90},
          {11, 80},
          {3, 70},
          {12, 60},
          {5, 50},
          {1, 30},
          {7, 30}}},
        {"a line edited past the first entry becomes first and the eleventh goes",
         base,
         [](Editor& e) {
             // One byte and four spaces make 10 + 4 × 100 = 410 pixels, so the line passes from
             // outside the cache straight to its head.
             e.GoTo(7, 1);
             e.Char(9);
         },
         {{7, 410},
          {2, 120},
          {6, 110},
          {10, 100},
          {8, 90},
          {11, 80},
          {3, 70},
          {12, 60},
          {5, 50},
          {1, 30}}},
        {"a join removes the joined line's entry",
         base,
         [](Editor& e) {
             e.GoTo(8, 9);
             e.Key(VK_DELETE);
         },
         {{2, 120}, {6, 110}, {8, 110}, {9, 100}, {10, 80}, {3, 70}, {11, 60}, {5, 50}, {1, 30}}},
        {"a join that removes a line without entry changes no entry",
         base,
         [](Editor& e) {
             e.GoTo(3, 7);
             e.Key(VK_DELETE);
         },
         {{2, 120},
          {5, 110},
          {9, 100},
          {7, 90},
          {10, 80},
          {3, 70},
          {11, 60},
          {4, 50},
          {1, 30},
          {8, 20}}},
        {"a deletion that removes every entry refills the cache from the lines left",
         {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1},
         [](Editor& e) {
             e.GoTo(2, 0);
             e.Held(VK_SHIFT, VK_DOWN, 9);
             e.Held(VK_SHIFT, VK_END);
             e.Char(8);
         },
         {{1, 10}, {3, 10}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case keeps one edit from affecting the next. Its constructor has
        // already painted, so the edit meets a filled cache, and the entries are read without the
        // test sending another paint.
        Editor e(640, 480, widths, LinesOfLengths(c.lengths));
        c.edit(e);
        EXPECT_EQ(EntriesOf(e), c.entries);
        EXPECT_EQ(e.view.MaxLineWidth(), c.entries.front().second);
    }
}

// After every step of a long random edit sequence the cache holds the rules' invariants, and its
// first entry is the widest line of the text.
TEST(WidestLineCache, FirstEntryIsTheWidestLineAfterRandomEdits) {
    CharWidths widths = DefaultProportionalWidths();
    widths[' '] = 30;  // Tabs make big jumps
    // The fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 rng(1251);
    auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string pool = "iiIl.mmMW@% abc\xE6\xF8";
    std::vector<std::string> text;
    // Fourteen lines are more than the cache can hold, so some start outside it. A rolled length
    // of 0 gives an empty line.
    for (int i = 0; i < 14; ++i) {
        std::string line;
        for (int n = roll(0, 25); n > 0; --n)
            line += pool[static_cast<size_t>(roll(0, static_cast<int>(pool.size()) - 1))];
        text.push_back(line);
    }
    Editor e(640, 1000, widths, text);

    for (int step = 0; step < 1500; ++step) {
        // The handles are fetched again at each step because the edits add and remove lines.
        const std::vector<POSITION> lines = e.LinePositions();
        const int line = roll(1, static_cast<int>(lines.size()));
        // The column is rolled from 0 to the length inclusive, so edits also happen at the very
        // end of a line, where Delete joins the next one.
        const int length = static_cast<int>(CStringList::GetAt(lines[line - 1]).size());
        e.GoTo(line, roll(0, length));
        const int r = roll(0, 99);
        std::string what;
        if (r < 35) {
            // Indexes 0 to 14 stop at 'c', so the two bytes above 0x7F at the end of the pool come
            // only from the starting text.
            e.Char(static_cast<unsigned char>(pool[static_cast<size_t>(roll(0, 14))]), roll(1, 4));
            what = "typing";
        } else if (r < 55) {
            e.Char(8, roll(1, 6));
            what = "Backspace";
        } else if (r < 70) {
            e.Key(VK_DELETE, roll(1, 6));
            what = "Delete";
        } else if (r < 78) {
            e.Key(VK_RETURN);
            what = "Enter";
        } else if (r < 84) {
            // Four spaces of 30 pixels widen the line by 120 at once.
            e.Char(9);
            what = "Tab";
        } else {
            e.Held(VK_SHIFT, roll(0, 1) ? VK_DOWN : VK_RIGHT, roll(1, 8));
            e.Char(roll(0, 1) ? 8 : 'm');
            what = "a selection replaced";
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);

        // The expected widths are measured afresh from the text with the same table the view was
        // given, independently of what the cache holds.
        std::map<POSITION, int> width;
        int widest = 0;
        for (const POSITION pos : e.LinePositions()) {
            width[pos] = WidthOf(widths, CStringList::GetAt(pos));
            widest = std::max(widest, width[pos]);
        }
        const auto entries = e.view.WidthCacheEntries();
        // The calls to front() and back() below rely on this.
        ASSERT_FALSE(entries.empty());
        ASSERT_LE(entries.size(), 10u);
        std::map<POSITION, int> seen;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& [pos, w] = entries[i];
            // This must come before width[pos] is read: indexing the map with an unknown handle
            // would insert it with width 0 and hide the stale entry.
            ASSERT_EQ(width.count(pos), 1u) << "entry " << i << " is no line of the text";
            ASSERT_EQ(seen.count(pos), 0u) << "entry " << i << " repeats a line";
            seen[pos] = w;
            ASSERT_EQ(w, width[pos]) << "entry " << i;
            if (i > 0) {
                // Equal neighbours are allowed; the order among ties is left to the tables above.
                ASSERT_GE(entries[i - 1].second, w) << "entry " << i;
            }
        }
        for (const auto& [pos, w] : width) {
            if (seen.count(pos) == 0) {
                // A line outside the cache may tie with the last entry but not exceed it. This
                // holds for a cache of fewer than ten entries too, since a shortened line can be
                // left out without a replacement.
                ASSERT_LE(w, entries.back().second);
            }
        }
        ASSERT_EQ(entries.front().second, widest);
        ASSERT_EQ(e.view.MaxLineWidth(), widest);
    }
}

}  // namespace
}  // namespace display_test
