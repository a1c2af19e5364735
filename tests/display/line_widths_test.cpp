// The long-line width index against measuring from the line's start, built and through edits.
#include "display/line_widths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Advances of 0 to 12 pixels, so that columns can share a boundary.
AdvanceTable Proportional() {
    AdvanceTable advances{};
    for (size_t b = 0; b < advances.size(); ++b)
        advances[b] = static_cast<int>((b * 7) % 13);
    return advances;
}

std::string RandomText(std::mt19937& rng, size_t length) {
    std::string text(length, ' ');
    for (char& c : text)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    return text;
}

Pixels Plain(const AdvanceTable& advances, const std::string& line, size_t n) {
    return WidthOf(advances, line.data(), n);
}

// Every answer of the index equals the plain one at the places that matter: around each sum,
// the line's ends, and a few inside.
void ExpectAgrees(const LineWidthIndex& index, const AdvanceTable& advances,
                  const std::string& line) {
    ASSERT_EQ(index.nBytes, line.size());
    ASSERT_EQ(index.nTotal, Plain(advances, line, line.size()));
    ASSERT_EQ(index.sums.size(), line.size() / kWidthIndexStep);
    for (size_t i = 0; i < index.sums.size(); ++i)
        ASSERT_EQ(index.sums[i], Plain(advances, line, (i + 1) * kWidthIndexStep)) << "sum " << i;
    for (size_t n : {size_t{0}, size_t{1}, kWidthIndexStep - 1, kWidthIndexStep,
                     kWidthIndexStep + 1, kWidthIndexStep * 3 / 2, kWidthIndexStep * 3 / 2 + 1,
                     line.size() / 2, line.size() - 1, line.size()}) {
        if (n > line.size()) continue;
        ASSERT_EQ(IndexedPrefixWidth(index, advances, line, n), Plain(advances, line, n))
            << "prefix " << n;
    }
}

TEST(LineWidthIndex, AgreesWithMeasuringFromTheStart) {
    const AdvanceTable advances = Proportional();
    std::mt19937 rng(2047);
    // Shorter than a step, exactly steps, steps and a piece.
    for (const size_t length :
         {size_t{0}, size_t{100}, kWidthIndexStep, 3 * kWidthIndexStep, 5 * kWidthIndexStep + 77}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string line = RandomText(rng, length);
        const LineWidthIndex index = IndexLineWidths(advances, line);
        ExpectAgrees(index, advances, line);
        const Pixels total = Plain(advances, line, line.size());
        for (int trial = 0; trial < 200; ++trial) {
            const Pixels x = std::uniform_int_distribution<Pixels>(-20, total + 20)(rng);
            ASSERT_EQ(IndexedColumnAtX(index, advances, line, x),
                      static_cast<size_t>(ColumnAtX(advances, line, x)))
                << "x " << x;
            const size_t from = std::uniform_int_distribution<size_t>(0, line.size())(rng);
            const size_t count = std::uniform_int_distribution<size_t>(0, line.size() - from)(rng);
            for (const PrefixReach reach : {PrefixReach::Covering, PrefixReach::Within}) {
                const LinePrefix got =
                    IndexedPrefixAtWidth(index, advances, line, from, count, x, reach);
                const PrefixFit want =
                    PrefixAtWidth(advances, line.data() + from, static_cast<int>(count), x, reach);
                ASSERT_EQ(got.nCount, static_cast<size_t>(want.nCount)) << "from " << from;
                ASSERT_EQ(got.nWidth, want.nWidth);
            }
        }
        EXPECT_EQ(IndexedColumnAtX(index, advances, line, total + 5),
                  static_cast<size_t>(ColumnAtX(advances, line, total + 5)));
    }
}

// An edit at the start, inside a step, on a step's boundary and at the end; growing and shrinking
// by a byte, by about a step and by many steps.
TEST(LineWidthIndex, EditsKeepItExact) {
    const AdvanceTable advances = Proportional();
    std::mt19937 rng(1251);
    struct Edit {
        size_t at;
        size_t removed;
        size_t inserted;
    };
    const size_t k = kWidthIndexStep;
    const Edit edits[] = {
        {0, 0, 1},         {0, 1, 0},         {k, 0, 1},         {k - 1, 1, 0},  {k + 5, 1, 1},
        {3 * k, 0, 4},     {2 * k + 9, 0, k}, {2 * k + 9, k, 0}, {10, 0, 3 * k}, {10, 3 * k, 0},
        {k / 2, k - 1, 2}, {k / 2, 2, k + 1}, {0, 0, 0},
    };
    for (const Edit& edit : edits) {
        for (const bool atEnd : {false, true}) {
            std::string line = RandomText(rng, 6 * k + 123);
            LineWidthIndex index = IndexLineWidths(advances, line);
            const size_t at = atEnd ? line.size() - edit.removed : edit.at;
            SCOPED_TRACE("at " + std::to_string(at) + " removed " + std::to_string(edit.removed) +
                         " inserted " + std::to_string(edit.inserted));
            const Pixels removedWidth = WidthOf(advances, line.data() + at, edit.removed);
            line.replace(at, edit.removed, RandomText(rng, edit.inserted));
            EditLineWidthIndex(index, advances, line, at, edit.removed, removedWidth,
                               edit.inserted);
            ExpectAgrees(index, advances, line);
        }
    }
}

// A big line is measured in parts on threads: its sums and width equal one pass from the start,
// with the cut between parts inside a step, on a step's boundary and with no whole step after it.
TEST(LineWidthIndex, LineMeasuredInPartsEqualsOnePass) {
    const AdvanceTable advances = Proportional();
    std::mt19937 rng(1251);
    for (const size_t length :
         {2 * kBytesPerWidthPart - 1, 2 * kBytesPerWidthPart, 3 * kBytesPerWidthPart + 4093}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string line = RandomText(rng, length);
        const LineWidthIndex index = IndexLineWidths(advances, line);
        ASSERT_EQ(index.sums.size(), length / kWidthIndexStep);
        Pixels width = 0;
        size_t at = 0;
        for (size_t i = 0; i < index.sums.size(); ++i, at += kWidthIndexStep) {
            width += WidthOf(advances, line.data() + at, kWidthIndexStep);
            ASSERT_EQ(index.sums[i], width) << "sum " << i;
        }
        width += WidthOf(advances, line.data() + at, length - at);
        EXPECT_EQ(index.nTotal, width);
        EXPECT_EQ(LineWidth(advances, line), width);
        EXPECT_EQ(LineWidth(advances, std::string_view(line).substr(1)),
                  width - WidthOf(advances, line.data(), 1));
    }
}

}  // namespace
