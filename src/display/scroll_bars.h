// Which scroll bars a text needs in a window.
#pragma once

struct ScrollBarsNeeded {
    bool bVertical;
    bool bHorizontal;
};

// What the decision looks at, in pixels except for the line count.
struct ScrollExtent {
    int nLineCount = 0;
    int nWidestLine = 0;  // the widest line's width
    int nFullWidth = 0;   // the client area's width and height with neither bar shown
    int nFullHeight = 0;
    int nLineHeight = 16;
    int nVScrollWidth = 0;  // the thickness of each bar
    int nHScrollHeight = 0;
};

// A bar is needed when the text does not fit the room the other bars leave: the vertical one when
// more lines than (height - 3) / line height, the horizontal one when the widest line is wider
// than width - 3. Adding one bar can make the other necessary.
ScrollBarsNeeded ScrollBarsFor(const ScrollExtent& extent);
