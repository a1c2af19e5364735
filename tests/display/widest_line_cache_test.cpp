// The widest-line cache's own rules: which offered line enters, where, and which entry goes.
#include "display/widest_line_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<int, int>>;  // (line number, width), widest first

// Twelve lines whose handles the cache is given; their texts matter only to Rebuild.
class Lines {
  public:
    // The list is filled first and its positions are collected afterwards, so index i holds the
    // handle of line i + 1. A length n gives a line of n letters 'a', whose width then depends on
    // a single advance.
    explicit Lines(const std::vector<int>& lengths = std::vector<int>(12, 0)) {
        for (size_t i = 0; i < lengths.size(); ++i)
            list.AddTail(std::string(static_cast<size_t>(lengths[i]), 'a'));
        for (POSITION pos = list.GetHeadPosition(); pos; pos = CStringList::Next(pos))
            positions.push_back(pos);
    }
    // Line numbers start at 1 and are not checked: 0 would index far outside the vector.
    POSITION operator()(int nLine) const { return positions[static_cast<size_t>(nLine - 1)]; }
    Entries Of(const WidestLineCache& cache) const {
        Entries entries;
        for (const WidthEntry& entry : cache.Entries()) {
            int line = 0;
            for (size_t i = 0; i < positions.size(); ++i)
                if (positions[i] == entry.m_posLine) line = static_cast<int>(i) + 1;
            entries.emplace_back(line, entry.m_nWidth);
        }
        return entries;
    }

    CStringList list;
    // Taken once in the constructor; a line added to the list later would have no number here.
    std::vector<POSITION> positions;
};

enum class Op { Rebuilt, Edited, Remove, Reset };
// Remove ignores nWidth, and Reset ignores both numbers; the cases write 0 for them.
struct Step {
    Op op;
    int nLine;
    int nWidth;
};

TEST(WidestLineCacheRules, OffersRemovalsAndResets) {
    // Lines 1..10 offered as rebuilt with widths 100, 90, ... 10.
    std::vector<Step> ten;
    for (int i = 1; i <= 10; ++i)
        ten.push_back({Op::Rebuilt, i, 110 - 10 * i});
    // Works on a copy of the ten steps, so each case starts from the same full cache whatever the
    // others append.
    const auto with = [&ten](std::vector<Step> more) {
        std::vector<Step> steps = ten;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    const Entries tenEntries = {{1, 100}, {2, 90}, {3, 80}, {4, 70}, {5, 60},
                                {6, 50},  {7, 40}, {8, 30}, {9, 20}, {10, 10}};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Entries entries;
    };
    const std::vector<Case> cases = {
        {"nothing offered", {}, {}},
        {"a short cache takes narrower rebuilt lines, width 0 too",
         {{Op::Rebuilt, 1, 20}, {Op::Rebuilt, 2, 0}, {Op::Rebuilt, 3, 40}},
         {{3, 40}, {1, 20}, {2, 0}}},
        {"equal widths keep the order of offering",
         {{Op::Rebuilt, 1, 50},
          {Op::Rebuilt, 2, 70},
          {Op::Rebuilt, 3, 50},
          {Op::Edited, 4, 60},
          {Op::Edited, 5, 70}},
         {{2, 70}, {5, 70}, {4, 60}, {1, 50}, {3, 50}}},
        {"ten rebuilt lines", ten, tenEntries},
        {"a rebuilt eleventh as wide as the tail stays out", with({{Op::Rebuilt, 11, 10}}),
         tenEntries},
        {"a rebuilt eleventh wider than the tail pushes the tail out",
         with({{Op::Rebuilt, 11, 15}}),
         {{1, 100},
          {2, 90},
          {3, 80},
          {4, 70},
          {5, 60},
          {6, 50},
          {7, 40},
          {8, 30},
          {9, 20},
          {11, 15}}},
        {"a line edited wider than the first becomes first and the tenth goes",
         with({{Op::Edited, 11, 500}}),
         {{11, 500},
          {1, 100},
          {2, 90},
          {3, 80},
          {4, 70},
          {5, 60},
          {6, 50},
          {7, 40},
          {8, 30},
          {9, 20}}},
        {"a line edited as wide as the tail stays out", with({{Op::Edited, 11, 10}}), tenEntries},
        {"an edited line enters after its equals",
         with({{Op::Edited, 11, 60}}),
         {{1, 100},
          {2, 90},
          {3, 80},
          {4, 70},
          {5, 60},
          {11, 60},
          {6, 50},
          {7, 40},
          {8, 30},
          {9, 20}}},
        {"a short cache takes no edited line as wide as its tail",
         {{Op::Rebuilt, 1, 50}, {Op::Edited, 2, 50}, {Op::Edited, 3, 10}, {Op::Edited, 4, 51}},
         {{4, 51}, {1, 50}}},
        {"an empty cache takes an edited line wider than 0 only",
         {{Op::Edited, 1, 0}, {Op::Edited, 2, 5}},
         {{2, 5}}},
        {"the widest removed and offered again narrower",
         with({{Op::Remove, 1, 0}, {Op::Edited, 1, 55}}),
         {{2, 90},
          {3, 80},
          {4, 70},
          {5, 60},
          {1, 55},
          {6, 50},
          {7, 40},
          {8, 30},
          {9, 20},
          {10, 10}}},
        {"the widest removed and offered again below the tail",
         with({{Op::Remove, 1, 0}, {Op::Edited, 1, 5}}),
         {{2, 90}, {3, 80}, {4, 70}, {5, 60}, {6, 50}, {7, 40}, {8, 30}, {9, 20}, {10, 10}}},
        {"removing a line without entry changes nothing", with({{Op::Remove, 12, 0}}), tenEntries},
        {"removing every entry empties the cache",
         {{Op::Rebuilt, 1, 5},
          {Op::Rebuilt, 2, 9},
          {Op::Remove, 1, 0},
          {Op::Remove, 2, 0},
          {Op::Remove, 2, 0}},
         {}},
        {"a reset empties the cache", with({{Op::Reset, 0, 0}}), {}},
        {"after a reset the cache is short again",
         with({{Op::Reset, 0, 0}, {Op::Rebuilt, 12, 1}}),
         {{12, 1}}},
    };
    // Shared by all cases, since the steps use only the handles; the cache is made anew for each
    // case.
    const Lines lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidestLineCache cache;
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Op::Rebuilt:
                    cache.OfferRebuilt(lines(step.nLine), step.nWidth);
                    break;
                case Op::Edited:
                    cache.OfferEdited(lines(step.nLine), step.nWidth);
                    break;
                case Op::Remove:
                    cache.Remove(lines(step.nLine));
                    break;
                case Op::Reset:
                    cache.Reset();
                    break;
            }
        }
        EXPECT_EQ(lines.Of(cache), c.entries);
        EXPECT_EQ(cache.IsEmpty(), c.entries.empty());
        // Widest gives 0 for an empty cache but also for one holding only lines of width 0, so
        // IsEmpty is checked separately.
        EXPECT_EQ(cache.Widest(), c.entries.empty() ? 0 : c.entries.front().second);
    }
}

TEST(WidestLineCacheRules, RebuildMeasuresEveryLineAndStartsAfresh) {
    AdvanceTable advances{};
    advances['a'] = 10;
    const Lines lines({3, 12, 7, 0, 5, 11, 1, 9, 2, 10, 8, 6});
    WidestLineCache cache;
    cache.OfferEdited(lines(4), 1000);  // gone after the rebuild
    cache.Rebuild(lines.list, advances);
    const Entries expected = {{2, 120}, {6, 110}, {10, 100}, {8, 90}, {11, 80},
                              {3, 70},  {12, 60}, {5, 50},   {1, 30}, {9, 20}};
    EXPECT_EQ(lines.Of(cache), expected);
    cache.Rebuild(lines.list, advances);
    EXPECT_EQ(lines.Of(cache), expected);
}

}  // namespace
