// IPlatform: the desktop services every window of the program shares.
#pragma once

#include <memory>

#include "base/types.h"
#include "platform/clipboard.h"
#include "platform/dialog_template.h"
#include "platform/dialog_window.h"
#include "platform/file_dialog.h"
#include "platform/profile.h"

class IPlatform {
  public:
    IPlatform() = default;
    IPlatform(const IPlatform&) = delete;
    IPlatform& operator=(const IPlatform&) = delete;
    virtual ~IPlatform() = default;

    virtual ISystemClipboard& Clipboard() = 0;
    virtual IProfile& Profile() = 0;
    virtual IFileDialogs& FileDialogs() = 0;
    // A modal message box (texts in UTF-8); returns the button pressed (IDOK, IDYES, …).
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT nType) = 0;
    // Runs a dialog that has nothing but static content and OK (the About box); returns IDOK.
    virtual int DoModal(const DialogTemplate& dialog) = 0;
    // Creates a modeless dialog from a template, placed with its top left corner at a screen point
    // and not shown yet; null when it cannot be created. The caller initialises its dialog
    // (OnInitDialog) once it holds the window.
    virtual std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                              IDialogEvents& events,
                                                              POINT topLeft) = 0;
    // Milliseconds on a clock that only goes forward (from some start), the clock of the timers.
    virtual unsigned long long GetTickCount64() const = 0;
    // The desktop's work area, in screen pixels.
    virtual RECT DesktopRect() const = 0;
    // The work area of the screen that holds most of a rectangle (the primary screen's when none
    // does), in screen pixels. A desktop of one screen has only DesktopRect().
    virtual RECT WorkAreaNear(const RECT& /*rect*/) const { return DesktopRect(); }
};
