// The painting tests' view: a view harness of a given size and advances, and what it drew.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/view_harness.h"

namespace display_test {

inline int WidthOf(const CharWidths& widths, std::string_view text) {
    int width = 0;
    for (const char c : text)
        width += widths[static_cast<unsigned char>(c)];
    return width;
}

// A text run as drawn: bytes, position and colours.
struct TextRun {
    std::string text;
    int x;
    int y;
    COLORREF textColor;
    COLORREF backColor;
    bool operator==(const TextRun& o) const {
        return text == o.text && x == o.x && y == o.y && textColor == o.textColor &&
               backColor == o.backColor;
    }
};

inline std::ostream& operator<<(std::ostream& out, const TextRun& r) {
    return out << '"' << r.text << "\" at (" << r.x << ", " << r.y << ") colour " << std::hex
               << r.textColor << " on " << r.backColor << std::dec;
}

constexpr COLORREF kBack = 0xF5FFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kSelBack = 0x809600;

// One view in one window. The window has the focus and has been painted once when the
// constructor returns; the drawing of that first paint is discarded.
class Editor : public ViewHarness {
  public:
    Editor(int nWidth, int nHeight, const CharWidths& widths, const std::vector<std::string>& text)
        : ViewHarness(nWidth, nHeight) {
        host.SetCharWidths(widths);
        SetText(text);
        Focus();
        Paint();
        host.TakeDrawing();
    }

    // The caret to a line and column by keys: first line, down, start of line, right.
    void GoTo(int nLine, int nCol) {
        Held(VK_CONTROL, VK_PRIOR);
        Key(VK_DOWN, nLine - 1);
        Key(VK_HOME);
        Key(VK_RIGHT, nCol);
    }
    // A dragged thumb of a scroll bar at a track position.
    void Track(int nBar, int nPos) {
        host.SetScrollTrackPos(nBar, nPos);
        view.SendMessage(nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, SB_THUMBTRACK, 0);
    }

    // What was drawn since the last call: the text runs and the fills, each in order.
    struct Drawn {
        std::vector<TextRun> runs;
        std::vector<DrawOp> fills;
    };
    Drawn TakeDrawn() {
        Drawn drawn;
        for (const DrawOp& op : host.TakeDrawing()) {
            if (op.kind == DrawOp::Kind::Text) {
                drawn.runs.push_back(
                    {op.text, op.rect.left, op.rect.top, op.textColor, op.backColor});
            } else {
                drawn.fills.push_back(op);
            }
        }
        return drawn;
    }
    std::vector<TextRun> TakeRuns() { return TakeDrawn().runs; }
    std::vector<DrawOp> TakeFills() { return TakeDrawn().fills; }

    std::vector<POSITION> LinePositions() const {
        std::vector<POSITION> positions;
        for (POSITION pos = view.Lines().GetHeadPosition(); pos; pos = CStringList::Next(pos))
            positions.push_back(pos);
        return positions;
    }
};

}  // namespace display_test
