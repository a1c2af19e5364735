// Pixels and columns of one line of text, measured by a font's per-byte advances.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/dc.h"

// Pixels along a line: a line of hundreds of megabytes is wider than an int holds.
using Pixels = long long;

// The width of n bytes of s, in any length.
Pixels WidthOf(const AdvanceTable& advances, const char* s, size_t n);

// The width of the first n bytes of s; 0 when n is not positive.
inline Pixels TextWidth(const AdvanceTable& advances, const char* s, long long n) {
    return n > 0 ? WidthOf(advances, s, static_cast<size_t>(n)) : 0;
}

// The column of text whose boundary lies nearest to the pixel x (measured from the start of the
// text); of two equally near columns the smaller. An empty text gives 0. It bisects, so a long
// line costs about log2(length) measurements.
int ColumnAtX(const AdvanceTable& advances, std::string_view text, Pixels x);

// Which prefix of a text a pixel width reaches.
enum class PrefixReach {
    Covering,  // the shortest prefix wider than the width, or the whole text when none is
    Within,    // the longest prefix no wider than the width
};

struct PrefixFit {
    int nCount;     // bytes of the prefix
    Pixels nWidth;  // its width
};

// The prefix of the nLength bytes of text that the width nTarget (> 0) reaches. It starts from
// an estimate by the average advance and corrects it, so that clipping a long row costs a handful
// of measurements.
PrefixFit PrefixAtWidth(const AdvanceTable& advances, const char* text, int nLength, Pixels nTarget,
                        PrefixReach reach);
