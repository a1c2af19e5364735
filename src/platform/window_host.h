// IWindowHost: what a view or frame asks of the window it lives in.
#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/types.h"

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
    // A modal message box owned by the window; returns the button pressed (IDOK, IDYES, …).
    virtual int MessageBox(const CString& text, const CString& caption, UINT nType) = 0;
    // The desktop's clipboard.
    virtual ISystemClipboard& Clipboard() = 0;
};
