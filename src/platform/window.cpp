// CWnd: default message handling and the host services a window reaches through it.
#include "platform/window.h"

#include <stdexcept>

#include "platform/constants.h"
#include "platform/out_of_memory.h"

// Passes a window's requests on to the host bound by AttachHost and settles what happens while
// none is bound. Caret, cursor and scroll bar calls then do nothing, and GetClientRect gives an
// empty rectangle, but GetClientDC and Platform throw std::logic_error. MessageBox, AfxMessageBox
// and Clipboard go through Platform, so they throw as well. Messages end in the virtual
// WindowProc, whose version here answers 0 for whatever a derived class leaves to it.
LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) {
    return Default();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window not shown yet has nobody to tell.
    if (!m_pHost) return WindowProc(message, wParam, lParam);
    // Platform() throws without a host, so the check above has to come first. When memory runs
    // out, OnOutOfMemory supplies the result: 0 unless a derived class overrides it.
    return RunGuardedAgainstOutOfMemory(
        Platform(), [&] { return WindowProc(message, wParam, lParam); },
        [&] { return OnOutOfMemory(message); });
}

RECT CWnd::GetClientRect() const {
    return m_pHost ? m_pHost->GetClientRect() : RECT{};
}

std::unique_ptr<CDC> CWnd::GetClientDC() const {
    if (!m_pHost) throw std::logic_error("a window drew before it was shown");
    return m_pHost->GetClientDC();
}

void CWnd::SetCursor(int nCursorId) const {
    if (m_pHost) m_pHost->SetCursor(nCursorId);
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT nType) const {
    return Platform().MessageBox(text, caption, nType);
}

int CWnd::AfxMessageBox(const CString& text, UINT nType) const {
    constexpr UINT kIconMask = 0xF0;
    // Only the icon bits are tested, so button flags don't count as an icon: 0x04 masks to 0 and
    // gains the exclamation icon, while 0x24 masks to 0x20 and stays as it is.
    if ((nType & kIconMask) == 0) nType |= MB_ICONEXCLAMATION;
    return MessageBox(text, kApplicationTitle, nType);
}

CClipboard CWnd::Clipboard() const {
    return CClipboard(Platform().Clipboard());
}

IPlatform& CWnd::Platform() const {
    if (!m_pHost) throw std::logic_error("a window used the desktop before it was shown");
    return m_pHost->Platform();
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight) const {
    if (m_pHost) m_pHost->CreateCaret(nWidth, nHeight);
}
void CWnd::SetCaretPos(int x, int y) const {
    if (m_pHost) m_pHost->SetCaretPos(x, y);
}
void CWnd::ShowCaret() const {
    if (m_pHost) m_pHost->ShowCaret();
}
void CWnd::HideCaret() const {
    if (m_pHost) m_pHost->HideCaret();
}
void CWnd::DestroyCaret() const {
    if (m_pHost) m_pHost->DestroyCaret();
}
void CWnd::ShowScrollBar(int nBar, bool bShow) const {
    if (m_pHost) m_pHost->ShowScrollBar(nBar, bShow);
}
// Without a host the whole struct is overwritten, fMask included, so the caller reads zeros for
// range, page and position rather than what was there before.
void CWnd::GetScrollInfo(int nBar, SCROLLINFO* pInfo) const {
    if (m_pHost) {
        m_pHost->GetScrollInfo(nBar, pInfo);
    } else {
        *pInfo = SCROLLINFO{};
    }
}
void CWnd::SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) const {
    if (m_pHost) m_pHost->SetScrollInfo(nBar, info, bRedraw);
}
