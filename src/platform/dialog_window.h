// Modeless dialogs: the window a backend makes from a template, and the events it reports.
#pragma once

#include <memory>

#include "base/types.h"
#include "platform/dc.h"
#include "platform/dialog_template.h"
#include "platform/font.h"
#include "platform/keyboard.h"

// Notification codes of the controls.
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_CHANGE = 0x0300;

// What a dialog window tells the program's dialog object.
class IDialogEvents {
  public:
    IDialogEvents() = default;
    IDialogEvents(const IDialogEvents&) = delete;
    IDialogEvents& operator=(const IDialogEvents&) = delete;
    virtual ~IDialogEvents() = default;

    // The window and its controls exist; run by the dialog's creator once it holds the window.
    virtual bool OnInitDialog() = 0;
    // A control's notification; IDCANCEL with BN_CLICKED for Escape and the close box too.
    virtual void OnCommand(int nId, UINT nCode) = 0;
    virtual void OnShowWindow(bool bShow) = 0;
    // A key typed into an edit control, offered before the control handles it; true when the
    // dialog object took it, and the control then does nothing with it.
    virtual bool OnEditKey(int /*nId*/, const KeyPress& /*key*/) { return false; }
    // The dialog's client area must be painted (after its controls).
    virtual void OnPaint() = 0;
};

// The window of a modeless dialog. Texts of controls are Windows-1251, like the editor's text.
class IDialogWindow {
  public:
    IDialogWindow() = default;
    IDialogWindow(const IDialogWindow&) = delete;
    IDialogWindow& operator=(const IDialogWindow&) = delete;
    virtual ~IDialogWindow() = default;

    virtual void SetItemText(int nId, const CString& text) = 0;
    virtual CString GetItemText(int nId) const = 0;
    virtual void SetCheck(int nId, int nCheck) = 0;
    virtual int GetCheck(int nId) const = 0;
    virtual void EnableItem(int nId, bool bEnable) = 0;
    virtual void SetItemFont(int nId, const LOGFONT& font) = 0;
    // Selects the whole text of an edit control and scrolls its caret into view.
    virtual void SelectAllText(int nId) = 0;
    // Types text into an edit control at its caret, replacing its selection, and raises
    // EN_CHANGE as typing does.
    virtual void ReplaceSelection(int nId, const CString& text) = 0;
    virtual void SetFocusTo(int nId) = 0;
    // The keyboard focus goes to the dialog (to its control that had it last).
    virtual void SetFocus() = 0;
    // Screen coordinates.
    virtual RECT GetWindowRect() const = 0;
    virtual void SetWindowPos(int x, int y, int cx, int cy) = 0;
    virtual void ShowWindow(bool bShow) = 0;
    // A device context on the dialog's client area, for painting.
    virtual std::unique_ptr<CDC> GetPaintDC() = 0;
    virtual void DestroyWindow() = 0;
};
