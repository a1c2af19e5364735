// The scroll bars a text needs: each bar can only be added, and adding one can add the other.
#include "display/scroll_bars.h"

#include <algorithm>

ScrollBarsNeeded ScrollBarsFor(const ScrollExtent& e) {
    const int h = std::max(1, e.nLineHeight);
    int W = e.nFullWidth;
    int H = e.nFullHeight;
    bool needV = false;
    bool needH = false;
    // At most three passes: a pass that adds nothing ends it.
    for (bool added = true; added;) {
        added = false;
        if (!needV && e.nLineCount - (H - 3) / h > 0) {
            needV = true;
            W -= e.nVScrollWidth;
            added = true;
        }
        if (!needH && e.nWidestLine - (W - 3) > 0) {
            needH = true;
            H -= e.nHScrollHeight;
            added = true;
        }
    }
    return ScrollBarsNeeded{needV, needH};
}

Pixels HorizontalBarUnit(Pixels nExtent) {
    // Half the int range: the bar's own sums of a position and a page stay inside it.
    constexpr Pixels kMostUnits = Pixels{1} << 30;
    return nExtent <= kMostUnits ? 1 : (nExtent + kMostUnits - 1) / kMostUnits;
}
