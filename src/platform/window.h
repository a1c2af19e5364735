// CWnd: a window of the program, which handles its messages and reaches its host window.
#pragma once

#include <memory>

#include "platform/dc.h"
#include "platform/window_host.h"

class CWnd {
  public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    // Binds the window to the backend window that shows it; the host outlives this object's use.
    void AttachHost(IWindowHost* pHost) { m_pHost = pHost; }
    IWindowHost* GetHost() const { return m_pHost; }

    // Every message reaches the window here, as the window procedure of the platform.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Handled at once, on this thread, like a message sent to the window itself. As the
    // platform's dispatch of messages does, a message that runs out of memory ends there and the
    // user is told (see RunGuardedAgainstOutOfMemory).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    RECT GetClientRect() const;
    std::unique_ptr<CDC> GetClientDC() const;
    void SetCursor(int nCursorId) const;

    // A message box owned by this window, texts in UTF-8.
    int MessageBox(const CString& text, const CString& caption, UINT nType) const;
    // A message box with the application's title as caption; the exclamation icon unless the
    // type names another.
    int AfxMessageBox(const CString& text, UINT nType) const;
    CClipboard Clipboard() const;
    IPlatform& Platform() const;

    // The host's caret and scroll bars; a window not shown yet has none.
    void CreateSolidCaret(int nWidth, int nHeight) const;
    void SetCaretPos(int x, int y) const;
    void ShowCaret() const;
    void HideCaret() const;
    void DestroyCaret() const;
    void ShowScrollBar(int nBar, bool bShow) const;
    void GetScrollInfo(int nBar, SCROLLINFO* pInfo) const;
    void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) const;
    // Moves the pixels of a client rectangle by dx columns or dy rows, when the host can.
    bool ScrollClient(const RECT& area, int dx, int dy) const {
        return m_pHost && m_pHost->ScrollClient(area, dx, dy);
    }
    bool MovesPixels() const { return m_pHost && m_pHost->MovesPixels(); }

  protected:
    // The platform's default handling: nothing is left for it to do in this program's windows.
    LRESULT Default() { return 0; }
    // The result of a message that ran out of memory.
    virtual LRESULT OnOutOfMemory(UINT /*message*/) { return 0; }

  private:
    IWindowHost* m_pHost = nullptr;
};
