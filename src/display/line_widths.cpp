// The long-line width index: building it, asking it, and keeping it up to date through edits.
#include "display/line_widths.h"

#include <algorithm>

#include "base/parallel.h"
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
    const size_t nSteps = line.size() / kStep;
    index.sums.resize(nSteps);
    // Parts of whole steps, the last with the line's tail, each summed from its own start; the
    // widths are integers, so adding the parts' totals after gives exactly the sums from the start.
    const size_t nParts =
        std::max(size_t{1}, std::min(nSteps, PartsFor(line.size(), kBytesPerWidthPart)));
    std::vector<Pixels> totals(nParts);
    RunParts(nParts, [&](size_t k) {
        const size_t first = nSteps * k / nParts;
        const size_t end = nSteps * (k + 1) / nParts;
        Pixels width = 0;
        for (size_t j = first; j < end; ++j) {
            width += WidthOf(advances, line.data() + j * kStep, kStep);
            index.sums[j] = width;
        }
        if (k + 1 == nParts)
            width += WidthOf(advances, line.data() + end * kStep, line.size() - end * kStep);
        totals[k] = width;
    });
    Pixels before = 0;
    for (size_t k = 0; k < nParts; ++k) {
        const size_t first = nSteps * k / nParts;
        const size_t end = nSteps * (k + 1) / nParts;
        for (size_t j = first; j < end && before != 0; ++j)
            index.sums[j] += before;
        before += totals[k];
    }
    index.nTotal = before;
    return index;
}

Pixels LineWidth(const AdvanceTable& advances, std::string_view line) {
    const size_t nParts = PartsFor(line.size(), kBytesPerWidthPart);
    if (nParts == 1) return WidthOf(advances, line.data(), line.size());
    std::vector<Pixels> widths(nParts);
    RunParts(nParts, [&](size_t k) {
        const size_t first = line.size() * k / nParts;
        const size_t end = line.size() * (k + 1) / nParts;
        widths[k] = WidthOf(advances, line.data() + first, end - first);
    });
    Pixels width = 0;
    for (const Pixels part : widths)
        width += part;
    return width;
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
