// Measuring every line of a text for the widest-line cache, in parallel when the text is big.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "base/string_list.h"
#include "display/text_metrics.h"

struct MeasuredLine {
    POSITION pos;
    Pixels nWidth;
};

// Lines from this long are measured one by one before the rest, each on all the cores.
constexpr size_t kHugeLineBytes = size_t{16} << 20;

// The width of a huge line, asked in the calling thread; by default LineWidth's.
using HugeLineWidth = std::function<Pixels(POSITION, std::string_view)>;

// The lines that can be among the count widest, in text order, with their widths: the count
// widest of each part of the text, ties going to the earlier line. Offering them in order to a
// cache that keeps the count widest gives the cache that offering every line would give. A big
// text is cut into parts measured side by side on the machine's cores; a huge line, which no cut
// at line boundaries splits, is measured by hugeWidth first.
std::vector<MeasuredLine> WidestLineCandidates(const CStringList& lines,
                                               const AdvanceTable& advances, size_t count,
                                               const HugeLineWidth& hugeWidth = {});
