// LineWidthIndex: partial sums of a long line's widths, so that the width of a prefix and the
// prefix at a width cost a step of bytes, not the line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "display/text_metrics.h"

// Lines from this long are worth an index; shorter ones are measured from their start.
constexpr size_t kIndexedLineBytes = size_t{64} << 10;
// The bytes between two sums: a query measures at most half of them.
constexpr size_t kWidthIndexStep = 4096;

// What the index knows of the line it was made for; every answer equals measuring from the
// line's start. A line shorter than one step has no sums and is measured whole.
struct LineWidthIndex {
    size_t nBytes = 0;  // the line's length
    Pixels nTotal = 0;  // its width
    // sums[i]: the width of the first (i + 1) * kWidthIndexStep bytes.
    std::vector<Pixels> sums;
};

// Lines from twice this long are measured in parts of at least this many bytes side by side.
constexpr size_t kBytesPerWidthPart = size_t{8} << 20;

// The index of a line, measured once through, a big line in parts on the machine's cores.
LineWidthIndex IndexLineWidths(const AdvanceTable& advances, std::string_view line);

// The width of a line, a big line measured in parts on the machine's cores.
Pixels LineWidth(const AdvanceTable& advances, std::string_view line);

// The width of the first n bytes of the line (n no more than its length).
Pixels IndexedPrefixWidth(const LineWidthIndex& index, const AdvanceTable& advances,
                          std::string_view line, size_t n);

// ColumnAtX's column: the boundary nearest to x, of two equally near the smaller.
size_t IndexedColumnAtX(const LineWidthIndex& index, const AdvanceTable& advances,
                        std::string_view line, Pixels x);

struct LinePrefix {
    size_t nCount;  // bytes of the prefix
    Pixels nWidth;  // its width
};

// PrefixAtWidth's prefix of the run of nLength bytes that starts at byte nFrom of the line.
LinePrefix IndexedPrefixAtWidth(const LineWidthIndex& index, const AdvanceTable& advances,
                                std::string_view line, size_t nFrom, size_t nLength, Pixels nTarget,
                                PrefixReach reach);

// The line, now as given, had nRemoved bytes of width removedWidth at byte at replaced by
// nInserted bytes there: the sums are brought up to date. A small edit costs a byte or so for
// every step of the line after it, a large one measuring the line from the edit on.
void EditLineWidthIndex(LineWidthIndex& index, const AdvanceTable& advances, std::string_view line,
                        size_t at, size_t nRemoved, Pixels removedWidth, size_t nInserted);
