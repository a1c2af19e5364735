// Which scroll bars a text needs in a window, and the horizontal bar's unit.
#pragma once

#include "display/text_metrics.h"

struct ScrollBarsNeeded {
    bool bVertical;
    bool bHorizontal;
};

// What the decision looks at, in pixels except for the line count.
struct ScrollExtent {
    int nLineCount = 0;
    Pixels nWidestLine = 0;  // the widest line's width
    int nFullWidth = 0;      // the client area's width and height with neither bar shown
    int nFullHeight = 0;
    int nLineHeight = 16;
    int nVScrollWidth = 0;  // the thickness of each bar
    int nHScrollHeight = 0;
};

// A bar is needed when the text does not fit the room the other bars leave: the vertical one when
// more lines than (height - 3) / line height, the horizontal one when the widest line is wider
// than width - 3. Adding one bar can make the other necessary.
ScrollBarsNeeded ScrollBarsFor(const ScrollExtent& extent);

// A bar's positions are ints: a text wider than they reach is scrolled in units of this many
// pixels, 1 while the widest line fits (the bar then counts pixels).
Pixels HorizontalBarUnit(Pixels nExtent);
// A pixel offset in the bar's units, and the offset a position of the bar stands for.
inline int ToBarUnits(Pixels nPixels, Pixels nUnit) {
    return static_cast<int>(nPixels / nUnit);
}
inline Pixels FromBarUnits(int nPos, Pixels nUnit) {
    return static_cast<Pixels>(nPos) * nUnit;
}
