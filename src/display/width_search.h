// The column at a pixel x and the prefix at a width, over any way of measuring a prefix, so that
// measuring from the line's start and measuring from an index give the same answers.
#pragma once

#include <algorithm>
#include <cstdlib>

// The widths of prefixes are sums of non-negative advances: width(k) never falls as k grows.
// width(k) is asked for k in [0, length] only.

// The column whose boundary lies nearest to x, of two equally near the smaller; it bisects.
template <typename Width>
long long SearchColumnAtX(const Width& width, long long length, long long x) {
    long long n = length;
    long long base = 0;
    while (n > 2) {
        const long long half = n / 2;
        if (width(base + half) > x) {
            n = half;
        } else {
            base += half;
            n -= half;
        }
    }
    // At most three candidates; one farther than this from x is never taken.
    long long best = base;
    long long bestDistance = 1000000;
    for (long long i = base; i <= base + n; ++i) {
        const long long d = std::abs(width(i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

struct PrefixSearch {
    long long nCount;
    long long nWidth;
};

// The prefix a width reaches: Covering, the shortest wider than nTarget (or all when none is);
// Within, the longest no wider. It starts from an estimate by the average advance, corrects it
// in steps sized by the pixels still missing, then bisects the small window that is left.
template <typename Width>
PrefixSearch SearchPrefixAtWidth(const Width& width, long long nLength, long long nTarget,
                                 bool bCovering) {
    nLength = std::max(0LL, nLength);
    nTarget = std::max(0LL, nTarget);
    const long long total = width(nLength);
    long long count = nLength;
    if (total > nTarget) {
        const float avg = static_cast<float>(total) / static_cast<float>(nLength);
        const long long est =
            std::min(nLength, static_cast<long long>(static_cast<float>(nTarget) / avg));
        long long lo = est;
        long long wlo = width(lo);
        while (lo > 0 && wlo >= nTarget) {
            lo -= std::max(1LL, static_cast<long long>(static_cast<float>(wlo - nTarget) / avg));
            if (lo < 0) lo = 0;
            wlo = width(lo);
        }
        long long hi = est;
        long long whi = width(hi);
        while (whi <= nTarget && hi < nLength) {
            hi += std::max(1LL, static_cast<long long>(static_cast<float>(nTarget - whi) / avg));
            if (hi > nLength) hi = nLength;
            whi = width(hi);
        }
        long long r = hi - lo;
        while (r > 1) {
            const long long half = r / 2;
            if (width(lo + half) > nTarget) {
                r = half;
            } else {
                lo += half;
                r -= half;
            }
        }
        count = bCovering ? lo + r : lo;
    }
    return PrefixSearch{count, width(count)};
}
