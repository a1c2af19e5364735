// The view's message map: window messages and commands to their handlers.
#include "editor/quorvel_view.h"

LRESULT CQuorvelView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto flags = static_cast<UINT>(wParam);
    switch (message) {
        case WM_KEYDOWN:
            OnKeyDown(flags, 1, 0);
            return 0;
        case WM_KEYUP:
            OnKeyUp(flags, 1, 0);
            return 0;
        case WM_CHAR:
            OnChar(flags, 1, 0);
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(flags, PointFromLParam(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(flags, PointFromLParam(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(flags, PointFromLParam(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(flags, PointFromLParam(lParam));
            return 0;
        case WM_MBUTTONDOWN:
            OnMButtonDown(flags, PointFromLParam(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam),
                         PointFromLParam(lParam));
            return 0;
        case WM_MOUSEHWHEEL:
            OnMouseHWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam),
                          PointFromLParam(lParam));
            return 0;
        case WM_CLOSE:
            return OnClose() ? 0 : 1;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(flags, PointFromLParam(lParam));
            return 0;
        case WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus();
            return 0;
        case WM_PAINT: {
            const auto dc = GetClientDC();
            OnDraw(dc.get());
            return 0;
        }
        case WM_SIZE:
            OnSize(flags, static_cast<int>(lParam & 0xFFFF),
                   static_cast<int>((lParam >> 16) & 0xFFFF));
            return 0;
        case WM_VSCROLL:
            OnVScroll(flags & 0xFFFF, (flags >> 16) & 0xFFFF);
            return 0;
        case WM_HSCROLL:
            OnHScroll(flags & 0xFFFF, (flags >> 16) & 0xFFFF);
            return 0;
        case WM_NCMOUSEMOVE:
            OnNcMouseMove();
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor() ? 1 : 0;
        case WM_COMMAND: {
            // A command whose update handler disables it is never run, whatever its source.
            const auto nId = static_cast<UINT>(wParam & 0xFFFF);
            CCmdUI state(nId);
            if (OnUpdateCmdUI(nId, &state) && !state.m_bEnabled) return 0;
            if (OnCmdMsg(nId)) return 0;
            break;
        }
        default:
            break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CQuorvelView::OnOutOfMemory(UINT message) {
    // The text is whole (every edit happened whole or not at all), but what shows of it may be
    // older: every row and both bars are decided again at the next repaint.
    MarkRows(0);
    m_bExtentChanged = true;
    m_nCursorId = IDC_IBEAM;
    SetCursor(m_nCursorId);
    // The text was not emptied: the window must stay.
    return message == WM_CLOSE ? 1 : 0;
}
