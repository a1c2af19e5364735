// A view in a headless window of a given size, with the messages the display tests send it.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "base/types.h"
#include "editor/quorvel_view.h"
#include "platform/constants.h"
#include "platform/headless/headless_window.h"

namespace display_test {

inline CharWidths FixedWidths(int w) {
    CharWidths widths{};
    widths.fill(w);
    return widths;
}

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
class Editor {
  public:
    Editor(int nWidth, int nHeight, const CharWidths& widths,
           std::initializer_list<const char*> text)
        : host(nWidth, nHeight) {
        host.SetCharWidths(widths);
        view.AttachHost(&host);
        SetText(std::vector<std::string>(text.begin(), text.end()));
    }
    Editor(int nWidth, int nHeight, const CharWidths& widths, const std::vector<std::string>& text)
        : host(nWidth, nHeight) {
        host.SetCharWidths(widths);
        view.AttachHost(&host);
        SetText(text);
    }

    void Key(UINT vk, int times = 1) {
        for (int i = 0; i < times; ++i)
            view.SendMessage(WM_KEYDOWN, vk, 0);
    }
    void Held(UINT modifier, UINT vk, int times = 1) {
        view.SendMessage(WM_KEYDOWN, modifier, 0);
        Key(vk, times);
        view.SendMessage(WM_KEYUP, modifier, 0);
    }
    void Char(UINT ch, int times = 1) {
        for (int i = 0; i < times; ++i)
            view.SendMessage(WM_CHAR, ch, 0);
    }
    void Type(const std::string& text) {
        for (const char c : text)
            Char(static_cast<unsigned char>(c));
    }
    void Click(int x, int y) {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(x, y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(x, y));
    }
    void Drag(int x1, int y1, int x2, int y2) {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(x1, y1));
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKEPOINTLPARAM(x2, y2));
        view.SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(x2, y2));
    }
    // The caret to a line and column by keys: first line, down, start of line, right.
    void GoTo(int nLine, int nCol) {
        Held(VK_CONTROL, VK_PRIOR);
        Key(VK_DOWN, nLine - 1);
        Key(VK_HOME);
        Key(VK_RIGHT, nCol);
    }
    void Paint() { view.SendMessage(WM_PAINT); }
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

    HeadlessWindowHost host;
    CQuorvelView view;

  private:
    void SetText(const std::vector<std::string>& text) {
        CStringList lines;
        for (const std::string& line : text)
            lines.AddTail(line);
        view.ResetText(&lines);
        view.SendMessage(WM_SETFOCUS);
        Paint();
        host.TakeDrawing();
    }
};

}  // namespace display_test
