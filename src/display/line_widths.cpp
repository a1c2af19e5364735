// The long-line width index: building it, asking it, and keeping it up to date through edits.
#include "display/line_widths.h"

#include <algorithm>

#include "display/width_search.h"

namespace {

constexpr size_t kStep = kWidthIndexStep;

// The width of the first n bytes from the sum nearest to n, before or after it.
Pixels PrefixWidth(const LineWidthIndex& index, const AdvanceTable& advances, const char* line,
                   size_t n) {
    if (n >= index.nBytes) return index.nTotal;
    const size_t step = n / kStep;
    const size_t before = step * kStep;
    const size_t after = before + kStep;
    if (n - before > kStep / 2 && step < index.sums.size())
        return index.sums[step] - WidthOf(advances, line + n, after - n);
    const Pixels base = step == 0 ? 0 : index.sums[step - 1];
    return base + WidthOf(advances, line + before, n - before);
}

}  // namespace

LineWidthIndex IndexLineWidths(const AdvanceTable& advances, std::string_view line) {
    LineWidthIndex index;
    index.nBytes = line.size();
    index.sums.reserve(line.size() / kStep);
    Pixels width = 0;
    size_t at = 0;
    for (; at + kStep <= line.size(); at += kStep) {
        width += WidthOf(advances, line.data() + at, kStep);
        index.sums.push_back(width);
    }
    index.nTotal = width + WidthOf(advances, line.data() + at, line.size() - at);
    return index;
}

Pixels IndexedPrefixWidth(const LineWidthIndex& index, const AdvanceTable& advances,
                          std::string_view line, size_t n) {
    return PrefixWidth(index, advances, line.data(), std::min(n, line.size()));
}

size_t IndexedColumnAtX(const LineWidthIndex& index, const AdvanceTable& advances,
                        std::string_view line, Pixels x) {
    const auto width = [&](long long k) {
        return PrefixWidth(index, advances, line.data(), static_cast<size_t>(k));
    };
    return static_cast<size_t>(SearchColumnAtX(width, static_cast<long long>(line.size()), x));
}

LinePrefix IndexedPrefixAtWidth(const LineWidthIndex& index, const AdvanceTable& advances,
                                std::string_view line, size_t nFrom, size_t nLength, Pixels nTarget,
                                PrefixReach reach) {
    nFrom = std::min(nFrom, line.size());
    nLength = std::min(nLength, line.size() - nFrom);
    const Pixels start = PrefixWidth(index, advances, line.data(), nFrom);
    const auto width = [&](long long k) {
        return PrefixWidth(index, advances, line.data(), nFrom + static_cast<size_t>(k)) - start;
    };
    const PrefixSearch found = SearchPrefixAtWidth(width, static_cast<long long>(nLength), nTarget,
                                                   reach == PrefixReach::Covering);
    return LinePrefix{static_cast<size_t>(found.nCount), found.nWidth};
}

void EditLineWidthIndex(LineWidthIndex& index, const AdvanceTable& advances, std::string_view line,
                        size_t at, size_t nRemoved, Pixels removedWidth, size_t nInserted) {
    const char* text = line.data();
    const Pixels change = WidthOf(advances, text + at, nInserted) - removedWidth;
    const size_t oldCount = index.sums.size();
    const size_t newCount = line.size() / kStep;
    // Past the edit every old byte moved by the same shift: a sum there is the old sum at the same
    // place, less the bytes that moved in past it or plus those that moved out, plus the change.
    const bool bGrew = nInserted >= nRemoved;
    const size_t shift = bGrew ? nInserted - nRemoved : nRemoved - nInserted;
    const bool bShiftSmall = shift < kStep;
    const size_t movedFrom = at + std::max(nInserted, nRemoved);
    index.sums.resize(newCount);
    for (size_t j = at / kStep; j < newCount; ++j) {
        const size_t end = (j + 1) * kStep;
        if (bShiftSmall && j < oldCount && end >= movedFrom) {
            index.sums[j] += bGrew ? change - WidthOf(advances, text + end, shift)
                                   : change + WidthOf(advances, text + end - shift, shift);
        } else {
            const Pixels before = j == 0 ? 0 : index.sums[j - 1];
            index.sums[j] = before + WidthOf(advances, text + end - kStep, kStep);
        }
    }
    index.nBytes = line.size();
    index.nTotal += change;
}
