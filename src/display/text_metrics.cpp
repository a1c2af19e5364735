// Column at a pixel x and prefix at a width: bisections over sums of advances.
#include "display/text_metrics.h"

#include <algorithm>
#include <cstdlib>

int ColumnAtX(const AdvanceTable& advances, std::string_view line, int x) {
    const char* text = line.data();
    // Bisect over a window [workStart, workStart + workLength) of the line; a window shorter
    // than n + 1 characters simply ends with the line.
    int n = static_cast<int>(line.size());
    int base = 0;
    int acc = 0;
    int workStart = 0;
    int workLength = n;
    while (n > 2) {
        const int half = n / 2;
        const int w = acc + TextWidth(advances, text + workStart, std::min(half, workLength));
        if (w > x) {
            n = half;
            workLength = std::min(n + 1, workLength);
        } else {
            acc = w;
            base += half;
            n -= half;
            workStart += half;
            workLength = std::max(0, std::min(n + 1, workLength - half));
        }
    }
    // At most three candidates; of two equally near columns the smaller wins.
    int best = base;
    int bestDistance = 1000000;
    for (int i = base; i <= base + n; ++i) {
        const int d = std::abs(TextWidth(advances, text, i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

PrefixFit PrefixAtWidth(const AdvanceTable& advances, const char* text, int nLength, int nTarget,
                        PrefixReach reach) {
    // Outside what callers pass (no text, no width): the measuring below stays defined.
    nLength = std::max(0, nLength);
    nTarget = std::max(0, nTarget);
    const auto W = [&advances, text](int k) { return TextWidth(advances, text, k); };
    const int total = W(nLength);
    int count = nLength;
    if (total > nTarget) {
        // Start from an estimate by the average advance, correct it in steps sized by the pixels
        // still missing, then bisect the small window that is left.
        const float avg = static_cast<float>(total) / static_cast<float>(nLength);
        const int est = std::min(nLength, static_cast<int>(static_cast<float>(nTarget) / avg));
        int lo = est;
        int wlo = W(lo);
        while (lo > 0 && wlo >= nTarget) {
            lo -= std::max(1, static_cast<int>(static_cast<float>(wlo - nTarget) / avg));
            if (lo < 0) lo = 0;
            wlo = W(lo);
        }
        int hi = est;
        int whi = W(hi);
        while (whi <= nTarget && hi < nLength) {
            hi += std::max(1, static_cast<int>(static_cast<float>(nTarget - whi) / avg));
            if (hi > nLength) hi = nLength;
            whi = W(hi);
        }
        int r = hi - lo;
        int workStart = lo;
        int workLength = std::min(r + 1, nLength - lo);
        while (r > 1) {
            const int half = r / 2;
            const int w = wlo + TextWidth(advances, text + workStart, std::min(half, workLength));
            if (w > nTarget) {
                r = half;
                workLength = std::min(r + 1, workLength);
            } else {
                lo += half;
                wlo = w;
                r -= half;
                workStart += half;
                workLength = std::max(0, std::min(r + 1, workLength - half));
            }
        }
        hi = lo + r;
        count = reach == PrefixReach::Within ? lo : hi;
    }
    return PrefixFit{count, W(count)};
}
