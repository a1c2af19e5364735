// Which scroll bars a text needs: each alone, and one bar bringing the other.
#include "display/scroll_bars.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollBarsFor, EachBarAndTheOneThatBringsTheOther) {
    // A 200 x 200 window with 15-pixel bars and 16-pixel rows: (200 - 3) / 16 = 12 lines and
    // 197 pixels of text fit; with the other bar shown, 11 lines and 182 pixels.
    struct Case {
        const char* name;
        int nLines;
        int nWidest;
        bool bVertical;
        bool bHorizontal;
    };
    const Case cases[] = {
        {"ten short lines", 10, 100, false, false},
        {"as many lines as fit", 12, 197, false, false},
        {"one line more", 13, 100, true, false},
        {"a line one pixel too wide", 1, 198, false, true},
        {"the horizontal bar takes the room of the twelfth line", 12, 198, true, true},
        {"the vertical bar takes the room of the widest line", 13, 183, true, true},
        {"the vertical bar leaves room enough", 13, 182, true, false},
        {"eleven lines beside the horizontal bar", 11, 500, false, true},
        {"both by themselves", 1000, 5000, true, true},
    };
    for (const Case& c : cases) {
        ScrollExtent extent;
        extent.nLineCount = c.nLines;
        extent.nWidestLine = c.nWidest;
        extent.nFullWidth = 200;
        extent.nFullHeight = 200;
        extent.nLineHeight = 16;
        extent.nVScrollWidth = 15;
        extent.nHScrollHeight = 15;
        const ScrollBarsNeeded need = ScrollBarsFor(extent);
        EXPECT_EQ(need.bVertical, c.bVertical) << c.name;
        EXPECT_EQ(need.bHorizontal, c.bHorizontal) << c.name;
    }
}

TEST(ScrollBarsFor, BarsNotYetMeasuredAndWindowsWithNoRoom) {
    ScrollExtent extent;  // bars of no thickness, as before they are measured
    extent.nLineCount = 13;
    extent.nWidestLine = 197;
    extent.nFullWidth = 200;
    extent.nFullHeight = 200;
    ScrollBarsNeeded need = ScrollBarsFor(extent);
    EXPECT_TRUE(need.bVertical);
    EXPECT_FALSE(need.bHorizontal);

    extent.nFullWidth = 0;
    extent.nFullHeight = 0;
    extent.nLineCount = 1;
    extent.nWidestLine = 0;
    need = ScrollBarsFor(extent);
    EXPECT_TRUE(need.bVertical);
    EXPECT_TRUE(need.bHorizontal);

    extent.nLineHeight = 0;  // no crash on a row height that was never set
    ScrollBarsFor(extent);
}

}  // namespace
