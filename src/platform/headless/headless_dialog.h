// A modeless dialog window of the headless desktop: controls as data, driven by the script.
#pragma once

#include <map>
#include <string>

#include "platform/constants.h"
#include "platform/dialog_window.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"

class HeadlessDialogWindow : public IDialogWindow {
  public:
    struct Control {
        DialogControl::Kind kind = DialogControl::Kind::Static;
        CString text;
        int check = 0;
        bool enabled = true;
        LOGFONT font;
        bool readOnly = false;
        // An edit's typing model: the caret stays at the end; the selection is all or nothing.
        bool allSelected = false;
    };

    HeadlessDialogWindow(const DialogTemplate& dialog, IDialogEvents& events, POINT topLeft,
                         HeadlessPlatform& platform);
    ~HeadlessDialogWindow() override;

    void SetItemText(int nId, const CString& text) override;
    CString GetItemText(int nId) const override;
    void SetCheck(int nId, int nCheck) override;
    int GetCheck(int nId) const override;
    void EnableItem(int nId, bool bEnable) override;
    void SetItemFont(int nId, const LOGFONT& font) override;
    void SelectAllText(int nId) override;
    void ReplaceSelection(int nId, const CString& text) override;
    void SetFocusTo(int nId) override { m_nFocus = nId; }
    void SetFocus() override { m_bHasFocus = true; }
    RECT GetWindowRect() const override { return m_rect; }
    void SetWindowPos(int x, int y, int cx, int cy) override {
        m_rect = RECT{x, y, x + cx, y + cy};
    }
    void ShowWindow(bool bShow) override;
    std::unique_ptr<CDC> GetPaintDC() override { return m_drawing.GetClientDC(); }
    void DestroyWindow() override { m_bDestroyed = true; }

    // What a user does in the dialog.
    void Click(int nId);                      // a push button or the check box
    void Type(int nId, const CString& text);  // replaces an edit's text
    // A key pressed in an edit, which gets the focus: offered to the dialog object first, then
    // the edit's own typing (a character, Backspace, paste with Shift+Insert or Ctrl+V); Enter
    // presses the default button and Escape cancels.
    void PressKey(int nId, const KeyPress& key);
    void Cancel() { m_events.OnCommand(IDCANCEL, BN_CLICKED); }
    void Paint() { m_events.OnPaint(); }

    const Control* Item(int nId) const;
    int FocusId() const { return m_nFocus; }
    bool HasFocus() const { return m_bHasFocus; }
    bool IsVisible() const { return m_bVisible; }
    bool IsDestroyed() const { return m_bDestroyed; }
    const std::string& Caption() const { return m_caption; }
    // What the dialog's painting drew.
    HeadlessWindowHost& Drawing() { return m_drawing; }

  private:
    void Paste(int nId);

    IDialogEvents& m_events;
    HeadlessPlatform& m_platform;
    HeadlessWindowHost m_drawing;
    std::string m_caption;
    std::map<int, Control> m_controls;
    RECT m_rect;
    int m_nFocus = 0;
    int m_nDefaultButton = 0;  // the last default push button of the template takes Enter
    bool m_bHasFocus = false;
    bool m_bVisible = false;
    bool m_bDestroyed = false;
};
