// Scrolling: which bars are shown, their ranges and positions, the bars' requests, the wheel.
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "display/scroll_bars.h"
#include "editor/quorvel_view.h"

void CQuorvelView::MeasureScrollBars() {
    if (m_nHScrollHeight != 0 || m_nVScrollWidth != 0) return;
    ShowScrollBar(SB_BOTH, true);
    const RECT withBars = GetClientRect();
    ShowScrollBar(SB_BOTH, false);
    const RECT without = GetClientRect();
    m_nHScrollHeight = without.bottom - withBars.bottom;
    m_nVScrollWidth = without.right - withBars.right;
}

void CQuorvelView::UpdateScrollBars(CDC* pDC) {
    const int h = m_nLineHeight;
    m_rcClient = GetClientRect();
    if (m_bSizeChanged) {
        m_rcFull = m_rcClient;
        if (m_bVScrollShown) m_rcFull.right += m_nVScrollWidth;
        if (m_bHScrollShown) m_rcFull.bottom += m_nHScrollHeight;
        m_bSizeChanged = false;
    }
    if (m_bExtentChanged) {
        const int nCount = m_lines.GetCount();
        const Pixels maxW = GetMaxLineWidth(pDC);
        ScrollExtent extent;
        extent.nLineCount = nCount;
        extent.nWidestLine = maxW;
        extent.nFullWidth = m_rcFull.right;
        extent.nFullHeight = m_rcFull.bottom;
        extent.nLineHeight = h;
        extent.nVScrollWidth = m_nVScrollWidth;
        extent.nHScrollHeight = m_nHScrollHeight;
        const ScrollBarsNeeded need = ScrollBarsFor(extent);
        const bool needV = need.bVertical;
        const bool needH = need.bHorizontal;
        // The room the bars leave.
        const int W = m_rcFull.right - (needV ? m_nVScrollWidth : 0);
        const int H = m_rcFull.bottom - (needH ? m_nHScrollHeight : 0);
        bool changed = false;
        if (m_bVScrollShown != needV) {
            m_bVScrollShown = needV;
            ShowScrollBar(SB_VERT, needV);
            changed = true;
            if (!needV) m_nTopLine = 0;
        }
        if (m_bHScrollShown != needH) {
            m_bHScrollShown = needH;
            ShowScrollBar(SB_HORZ, needH);
            changed = true;
            if (!needH) m_nScrollX = 0;
        }
        // A shown bar's range, in units of nUnit pixels: its offset pulled back inside a range
        // that shrank.
        const auto setRange = [this, &changed](int nBar, Pixels nExtent, Pixels page, auto& offset,
                                               Pixels nUnit) {
            if (offset > nExtent - page) {
                offset = static_cast<std::remove_reference_t<decltype(offset)>>(nExtent - page);
                changed = true;
            }
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = static_cast<int>((nExtent + nUnit - 1) / nUnit) - 1;
            info.nPage = static_cast<UINT>(std::max<Pixels>(0, page / nUnit));
            info.nPos = ToBarUnits(offset, nUnit);
            SetScrollInfo(nBar, info, true);
        };
        m_nHScrollUnit = HorizontalBarUnit(maxW);
        m_nHScrollExtent = maxW;
        m_nHScrollPage = W - 3;
        if (m_bVScrollShown) setRange(SB_VERT, nCount, (H - 3) / h, m_nTopLine, 1);
        if (m_bHScrollShown) setRange(SB_HORZ, maxW, W - 3, m_nScrollX, m_nHScrollUnit);
        if (changed) {
            MarkRows(0);
            m_rcClient = GetClientRect();
        }
        m_bExtentChanged = false;
    }
    if (m_bVScrollShown) SetScrollPosition(SB_VERT, m_nTopLine);
    if (m_bHScrollShown) SetScrollPosition(SB_HORZ, ToBarUnits(m_nScrollX, m_nHScrollUnit));
}

void CQuorvelView::SetScrollPosition(int nBar, int nPos) {
    SCROLLINFO info;
    GetScrollInfo(nBar, &info);
    info.fMask = SIF_ALL;
    info.nPos = nPos;
    SetScrollInfo(nBar, info, true);
}

namespace {

// A bar as its requests see it: in the bar's own units, or in pixels when the bar counts units of
// more than one.
struct BarState {
    Pixels nMax;
    Pixels nPage;
    Pixels nPos;
    Pixels nTrackPos;
};

BarState StateOf(const SCROLLINFO& info) {
    return BarState{info.nMax, static_cast<Pixels>(info.nPage), info.nPos, info.nTrackPos};
}

// Moves a bar's offset (the top line, or the pixels scrolled left) as a bar request asks; both
// bars take the same codes. False when the request did nothing: a step at the end of the range,
// or a code that only ends a drag.
bool ApplyScrollRequest(const BarState& info, UINT nSBCode, Pixels& offset) {
    const Pixels max = info.nMax - info.nPage + 1;
    const Pixels step = std::max<Pixels>(1, info.nPage - 1);
    switch (nSBCode) {
        case SB_LINEUP:  // SB_LINELEFT
            if (info.nPos <= 0) return false;
            offset -= 1;
            return true;
        case SB_LINEDOWN:  // SB_LINERIGHT
            if (info.nPos >= max) return false;
            offset += 1;
            return true;
        case SB_PAGEUP:  // SB_PAGELEFT
            if (info.nPos <= 0) return false;
            offset = std::max<Pixels>(0, offset - step);
            return true;
        case SB_PAGEDOWN:  // SB_PAGERIGHT
            if (info.nPos >= max) return false;
            offset = std::min(max, offset + step);
            return true;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            offset = info.nTrackPos;
            return true;
        default:
            return false;
    }
}

}  // namespace

void CQuorvelView::OnVScroll(UINT nSBCode, UINT) {
    Default();
    const auto dc = GetClientDC();
    SCROLLINFO info;
    GetScrollInfo(SB_VERT, &info);
    // The row cache is keyed by text and selection: only rows that now differ are drawn. Rows
    // still in the window are moved by it where it can.
    const int nOldTop = m_nTopLine;
    Pixels nTop = m_nTopLine;
    const bool moved = ApplyScrollRequest(StateOf(info), nSBCode, nTop);
    m_nTopLine = static_cast<int>(nTop);
    if (moved) {
        MoveRowPixels(m_nTopLine - nOldTop);
        Repaint(dc.get(), false);
    }
}

void CQuorvelView::OnHScroll(UINT nSBCode, UINT) {
    Default();
    HScrollRequests(nSBCode, 1);
}

void CQuorvelView::HScrollRequests(UINT nSBCode, int nRequests) {
    const auto dc = GetClientDC();
    SCROLLINFO info;
    GetScrollInfo(SB_HORZ, &info);
    BarState bar = StateOf(info);
    if (m_nHScrollUnit != 1) {
        // A bar of scaled units: the requests move pixels, the thumb's place is scaled back.
        const Pixels nMost = std::max<Pixels>(0, m_nHScrollExtent - m_nHScrollPage);
        bar = BarState{m_nHScrollExtent - 1, m_nHScrollPage, m_nScrollX,
                       std::min(nMost, FromBarUnits(info.nTrackPos, m_nHScrollUnit))};
    }
    bool moved = false;
    const Pixels nOldScrollX = m_nScrollX;
    for (int i = 0; i < nRequests && ApplyScrollRequest(bar, nSBCode, m_nScrollX); ++i) {
        bar.nPos = m_nScrollX;  // the next request starts where this one left the bar
        moved = true;
    }
    if (moved) {
        // Every row's pixels moved: by the window where it can, else every row is drawn again.
        if (!MoveColumnPixels(dc.get(), m_nScrollX - nOldScrollX)) MarkRows(0);
        Repaint(dc.get(), false);
    }
}

namespace {

// Lines one wheel notch scrolls.
constexpr int kWheelLines = 3;

// Adds a turn to the rest of the earlier ones and takes out the whole notches, signed as the
// turn. A turn the other way drops the rest first.
int TakeWheelNotches(int& rest, int delta) {
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    return notches;
}

}  // namespace

void CQuorvelView::OnMouseWheel(UINT nFlags, int zDelta, POINT) {
    if (nFlags & MK_CONTROL) return;
    // Shift turns the wheel sideways: turned towards the user it scrolls right.
    if (nFlags & MK_SHIFT) {
        WheelHorizontally(-zDelta);
        return;
    }
    if (!m_bVScrollShown) return;
    const int notches = TakeWheelNotches(m_nWheelRestV, zDelta);
    // Each line is the bar's own line request, so the caret and the row cache follow as for it.
    const UINT code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0; i < std::abs(notches) * kWheelLines; ++i)
        OnVScroll(code, 0);
}

void CQuorvelView::OnMouseHWheel(UINT nFlags, int zDelta, POINT) {
    if (nFlags & MK_CONTROL) return;
    WheelHorizontally(zDelta);
}

void CQuorvelView::WheelHorizontally(int nDelta) {
    if (!m_bHScrollShown) return;
    const int notches = TakeWheelNotches(m_nWheelRestH, nDelta);
    if (notches == 0) return;
    // A line request moves one pixel: a notch takes as many as three rows are high.
    HScrollRequests(notches > 0 ? SB_LINERIGHT : SB_LINELEFT,
                    std::abs(notches) * kWheelLines * m_nLineHeight);
}

void CQuorvelView::OnSize(UINT, int, int) {
    Default();
    // The system's paint request that follows a resize repaints the whole window.
    m_bExtentChanged = true;
    m_bSizeChanged = true;
}

void CQuorvelView::OnNcMouseMove() {
    m_nCursorId = IDC_ARROW;
    Default();
}
