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
