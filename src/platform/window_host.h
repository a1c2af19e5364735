// IWindowHost: what a view or frame asks of the window it lives in.
#pragma once

#include <memory>

#include "base/types.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/platform.h"

// Scroll bars of a window.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 3;

// Scroll bar request codes.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x01;
constexpr UINT SIF_PAGE = 0x02;
constexpr UINT SIF_POS = 0x04;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = 0x17;

struct SCROLLINFO {
    UINT fMask = SIF_ALL;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

class IWindowHost {
  public:
    IWindowHost() = default;
    IWindowHost(const IWindowHost&) = delete;
    IWindowHost& operator=(const IWindowHost&) = delete;
    virtual ~IWindowHost() = default;

    // The client rectangle; left and top are always 0.
    virtual RECT GetClientRect() const = 0;
    // Shows one of the system cursors (IDC_ARROW, IDC_IBEAM, IDC_WAIT) over the window.
    virtual void SetCursor(int nCursorId) = 0;
    // A device context that draws on the window's client area at once.
    virtual std::unique_ptr<CDC> GetClientDC() = 0;
    // The desktop the window lives on: clipboard, settings, dialogs, message boxes.
    virtual IPlatform& Platform() = 0;

    // The system caret of the window: a solid block while the window has the focus. Hiding is
    // counted: it shows again after as many shows as hides.
    virtual void CreateCaret(int nWidth, int nHeight) = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void DestroyCaret() = 0;

    // The window's own scroll bars (SB_HORZ, SB_VERT, SB_BOTH). A shown bar takes its thickness
    // from the client rectangle.
    virtual void ShowScrollBar(int nBar, bool bShow) = 0;
    virtual void GetScrollInfo(int nBar, SCROLLINFO* pInfo) const = 0;
    virtual void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) = 0;

    // Moves the pixels of a client rectangle by dx columns or dy rows; what leaves it is lost,
    // what comes in is left to be drawn. False when the window cannot, and the caller draws all
    // of it again. Only a host whose device contexts clip (CDC::SetClip) moves pixels.
    virtual bool ScrollClient(const RECT& area, int dx, int dy) {
        static_cast<void>(area);
        static_cast<void>(dx);
        static_cast<void>(dy);
        return false;
    }
    // Whether ScrollClient moves pixels.
    virtual bool MovesPixels() const { return false; }

    // A client point in screen coordinates.
    virtual POINT ClientToScreen(POINT client) const = 0;
    // The pointer's position on the screen.
    virtual POINT GetCursorPos() const = 0;
    // Shows a popup menu with its left edge at a screen point and waits until the user picks an
    // item (its command id) or dismisses it (0). Grayed items cannot be picked.
    virtual UINT TrackPopupMenu(const std::vector<MenuItem>& items, POINT screen) = 0;
};
