// Fuzz target: the long-line width index through random edits and queries, against measuring
// from the line's start.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/line_widths.h"
#include "fuzz_check.h"

namespace {

// The line is made from a few input bytes repeated, so that a short input spans many steps.
std::string MakeBytes(FuzzedDataProvider& input, size_t length) {
    // Near the input's end fewer bytes than asked for may come, even none; the line is then all
    // 'a'.
    const std::string pattern = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(1, 16));
    std::string bytes(length, 'a');
    if (pattern.empty()) return bytes;
    // Each further 997 bytes add 1 to the pattern's bytes, so distant parts of a long line differ
    // and a sum taken from the wrong step is more likely to show.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(pattern[i % pattern.size()] + static_cast<char>(i / 997));
    return bytes;
}

// Holds the index against plain measuring of the same line: first its totals and sums, then one to
// eight rounds of queries whose arguments come from the input.
void CheckQueries(FuzzedDataProvider& input, const LineWidthIndex& index,
                  const AdvanceTable& advances, const std::string& line) {
    const Pixels total = WidthOf(advances, line.data(), line.size());
    FuzzCheck(index.nTotal == total && index.nBytes == line.size(), "the line's width and length");
    Pixels sum = 0;
    // Entry i is the width of the line's first i + 1 full steps, so one running sum checks them
    // all in a single pass.
    for (size_t i = 0; i < index.sums.size(); ++i) {
        sum += WidthOf(advances, line.data() + i * kWidthIndexStep, kWidthIndexStep);
        FuzzCheck(index.sums[i] == sum, "each sum", [&] { return std::to_string(i); });
    }
    for (int q = input.ConsumeIntegralInRange(1, 8); q > 0; --q) {
        const size_t n = input.ConsumeIntegralInRange<size_t>(0, line.size());
        FuzzCheck(IndexedPrefixWidth(index, advances, line, n) == WidthOf(advances, line.data(), n),
                  "the width of a prefix", [&] { return std::to_string(n); });
        // Goes 50 pixels past both ends, to cover positions left of the line and beyond its last
        // byte.
        const Pixels x = input.ConsumeIntegralInRange<Pixels>(-50, total + 50);
        FuzzCheck(IndexedColumnAtX(index, advances, line, x) ==
                      static_cast<size_t>(ColumnAtX(advances, line, x)),
                  "the column at x", [&] { return std::to_string(x); });
        const size_t from = input.ConsumeIntegralInRange<size_t>(0, line.size());
        // Bounded by what is left after from, so that neither function is asked to read past the
        // line's end.
        const size_t count = input.ConsumeIntegralInRange<size_t>(0, line.size() - from);
        const Pixels target = input.ConsumeIntegralInRange<Pixels>(-5, total + 50);
        for (const PrefixReach reach : {PrefixReach::Covering, PrefixReach::Within}) {
            const LinePrefix got =
                IndexedPrefixAtWidth(index, advances, line, from, count, target, reach);
            // The plain function sees only the slice, so the index's count and width must also be
            // relative to from, not to the line's start.
            const PrefixFit want =
                PrefixAtWidth(advances, line.data() + from, static_cast<int>(count), target, reach);
            FuzzCheck(got.nCount == static_cast<size_t>(want.nCount) && got.nWidth == want.nWidth,
                      "the prefix at a width", [&] {
                          return "from " + std::to_string(from) + " count " +
                                 std::to_string(count) + " target " + std::to_string(target);
                      });
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Advances of up to 31 pixels, zero widths among them when the input says so.
    AdvanceTable advances{};
    const unsigned seed = input.ConsumeIntegral<uint8_t>();
    const int least = input.ConsumeBool() ? 0 : 1;
    // The multiplier is made odd, so it is never 0. Seed 6 gives 7 and an offset of 2: byte 10
    // gets 72 % 31 = 10, plus least. Seeds 30 and 31 both give 31 and 10, so every byte has the
    // same width.
    for (size_t b = 0; b < advances.size(); ++b)
        advances[b] = least + static_cast<int>((b * (seed | 1) + seed / 3) % 31);
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, 12 * kWidthIndexStep);
    std::string line = MakeBytes(input, length);
    // Built from scratch only here; later edits update this same index, so an error left by one
    // edit can still show after the next ones.
    LineWidthIndex index = IndexLineWidths(advances, line);
    CheckQueries(input, index, advances, line);
    for (int edits = input.ConsumeIntegralInRange(0, 6); edits > 0; --edits) {
        const size_t at = input.ConsumeIntegralInRange<size_t>(0, line.size());
        // Mostly a byte or two, as typing is; sometimes a step or more.
        const size_t most = input.ConsumeBool() ? 3 : 3 * kWidthIndexStep;
        // The removed range ends within the line, and it may be empty, as may the inserted text:
        // pure insertions, pure deletions and edits that change nothing all occur.
        const size_t removed =
            input.ConsumeIntegralInRange<size_t>(0, std::min(most, line.size() - at));
        const size_t inserted = input.ConsumeIntegralInRange<size_t>(0, most);
        // Must be measured before the replace, which destroys the removed bytes; the index update
        // gets the line as it is after the edit and could not work this width out from it.
        const Pixels removedWidth = WidthOf(advances, line.data() + at, removed);
        line.replace(at, removed, MakeBytes(input, inserted));
        EditLineWidthIndex(index, advances, line, at, removed, removedWidth, inserted);
        CheckQueries(input, index, advances, line);
    }
    return 0;
}
