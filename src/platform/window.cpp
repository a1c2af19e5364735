// CWnd: default message handling and the host services a window reaches through it.
#include "platform/window.h"

#include <stdexcept>

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return Default(); }

RECT CWnd::GetClientRect() const { return m_pHost ? m_pHost->GetClientRect() : RECT{}; }


std::unique_ptr<CDC> CWnd::GetClientDC() const {
    if (!m_pHost) throw std::logic_error("a window drew before it was shown");
    return m_pHost->GetClientDC();
}

void CWnd::SetCursor(int nCursorId) const {
    if (m_pHost) m_pHost->SetCursor(nCursorId);
}
