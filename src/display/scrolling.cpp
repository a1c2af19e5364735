// Scrolling: which bars are shown, their ranges and positions, and the bars' own requests.
#include <algorithm>

#include "editor/quorvel_view.h"

// Decides from line count and widest line which bars the window needs, and turns bar requests into
// a new first line or pixel offset. The thickness measured here lets UpdateScrollBars work back to
// the client area without bars, so measuring has to come before the first bar is shown. OnSize
// only raises two flags; the next UpdateScrollBars call acts on them and clears them. The scroll
// handlers change m_nTopLine or m_nScrollX and call Repaint, while UpdateScrollBars copies those
// two members back to the bars.
void CQuorvelView::MeasureScrollBars() {
    // One nonzero thickness means the measuring is done. Running it again later would hide both
    // bars without updating the shown flags.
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
    // The shown flags must still describe the window as it is now: a client width of 383 beside a
    // 17-pixel vertical bar gives a full width of 400.
    if (m_bSizeChanged) {
        m_rcFull = m_rcClient;
        if (m_bVScrollShown) m_rcFull.right += m_nVScrollWidth;
        if (m_bHScrollShown) m_rcFull.bottom += m_nHScrollHeight;
        m_bSizeChanged = false;
    }
    if (m_bExtentChanged) {
        const int nCount = m_lines.GetCount();
        int W = m_rcFull.right;
        int H = m_rcFull.bottom;
        const int maxW = GetMaxLineWidth(pDC);
        bool needV = false;
        bool needH = false;
        // Adding one bar can make the other necessary; bars are only ever added here.
        for (bool added = true; added;) {
            // With 18 lines of height 16, a full height of 303 fits (303 - 3) / 16 = 18 rows, so
            // no vertical bar yet. If a wide line then adds a 17-pixel horizontal bar, 286 leaves
            // 17 rows, and the second pass adds the vertical one.
            added = false;
            if (!needV && nCount - (H - 3) / h > 0) {
                needV = true;
                W -= m_nVScrollWidth;
                added = true;
            }
            if (!needH && maxW - (W - 3) > 0) {
                needH = true;
                H -= m_nHScrollHeight;
                added = true;
            }
        }
        bool changed = false;
        if (m_bVScrollShown != needV) {
            m_bVScrollShown = needV;
            ShowScrollBar(SB_VERT, needV);
            changed = true;
            // Without the bar all lines fit, so an old offset would hide the first ones with no
            // bar to bring them back.
            if (!needV) m_nTopLine = 0;
        }
        if (m_bHScrollShown != needH) {
            m_bHScrollShown = needH;
            ShowScrollBar(SB_HORZ, needH);
            changed = true;
            if (!needH) m_nScrollX = 0;
        }
        if (m_bVScrollShown) {
            const int page = (H - 3) / h;
            // Keeps the last page full after lines were removed or the window grew. The limit
            // stays above zero, because the bar is shown only when nCount exceeds the page.
            if (m_nTopLine > nCount - page) {
                m_nTopLine = nCount - page;
                changed = true;
            }
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = nCount - 1;
            info.nPage = static_cast<UINT>(std::max(0, page));
            info.nPos = m_nTopLine;
            SetScrollInfo(SB_VERT, info, true);
        }
        if (m_bHScrollShown) {
            const int page = W - 3;
            if (m_nScrollX > maxW - page) {
                m_nScrollX = maxW - page;
                changed = true;
            }
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = maxW - 1;
            info.nPage = static_cast<UINT>(std::max(0, page));
            info.nPos = m_nScrollX;
            SetScrollInfo(SB_HORZ, info, true);
        }
        // Showing or hiding a bar alters the client area, so it is read again, and no row may
        // count as already painted.
        if (changed) {
            MarkRows(0);
            m_rcClient = GetClientRect();
        }
        m_bExtentChanged = false;
    }
    // Runs even when the extent is unchanged, since the offsets can move without it.
    if (m_bVScrollShown) SetScrollPosition(SB_VERT, m_nTopLine);
    if (m_bHScrollShown) SetScrollPosition(SB_HORZ, m_nScrollX);
}

void CQuorvelView::SetScrollPosition(int nBar, int nPos) {
    SCROLLINFO info;
    GetScrollInfo(nBar, &info);
    info.fMask = SIF_ALL;
    info.nPos = nPos;
    SetScrollInfo(nBar, info, true);
}

void CQuorvelView::OnVScroll(UINT nSBCode, UINT) {
    Default();
    const auto dc = GetClientDC();
    SCROLLINFO info;
    GetScrollInfo(SB_VERT, &info);
    // The last valid top line: 100 lines with a page of 18 give 99 - 18 + 1 = 82, the same limit
    // UpdateScrollBars applies.
    const int max = info.nMax - static_cast<int>(info.nPage) + 1;
    // One row less than a page, so a row of the previous page stays in view.
    const int step = std::max(1, static_cast<int>(info.nPage) - 1);
    bool acted = true;
    switch (nSBCode) {
        case SB_LINEUP:
            acted = info.nPos > 0;
            if (acted) m_nTopLine -= 1;
            break;
        case SB_LINEDOWN:
            acted = info.nPos < max;
            if (acted) m_nTopLine += 1;
            break;
        case SB_PAGEUP:
            acted = info.nPos > 0;
            if (acted) m_nTopLine = std::max(0, m_nTopLine - step);
            break;
        case SB_PAGEDOWN:
            acted = info.nPos < max;
            if (acted) m_nTopLine = std::min(max, m_nTopLine + step);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Taken from the bar's 32-bit track position, because the scroll message itself
            // carries only 16 bits.
            m_nTopLine = info.nTrackPos;
            break;
        default:
            acted = false;
            break;
    }
    // The row cache is keyed by text and selection: only rows that now differ are drawn.
    if (acted) Repaint(dc.get(), false);
}

void CQuorvelView::OnHScroll(UINT nSBCode, UINT) {
    Default();
    const auto dc = GetClientDC();
    SCROLLINFO info;
    GetScrollInfo(SB_HORZ, &info);
    const int max = info.nMax - static_cast<int>(info.nPage) + 1;
    const int step = std::max(1, static_cast<int>(info.nPage) - 1);
    bool acted = true;
    switch (nSBCode) {
        case SB_LINELEFT:
            acted = info.nPos > 0;
            // A line step here is a single pixel, as this bar counts pixels.
            if (acted) m_nScrollX -= 1;
            break;
        case SB_LINERIGHT:
            acted = info.nPos < max;
            if (acted) m_nScrollX += 1;
            break;
        case SB_PAGELEFT:
            acted = info.nPos > 0;
            if (acted) m_nScrollX = std::max(0, m_nScrollX - step);
            break;
        case SB_PAGERIGHT:
            acted = info.nPos < max;
            if (acted) m_nScrollX = std::min(max, m_nScrollX + step);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            m_nScrollX = info.nTrackPos;
            break;
        default:
            acted = false;
            break;
    }
    // The horizontal offset is not part of a row's cache key, so unmarked rows would keep their
    // old pixels.
    if (acted) {
        // Every row's pixels moved.
        MarkRows(0);
        Repaint(dc.get(), false);
    }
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
