// CFindDlg: the modeless Find dialog; it collects the text and direction and passes each Find on.
#pragma once

#include <memory>

#include "dialogs/dialog_owners.h"
#include "platform/dialog_window.h"
#include "platform/font.h"
#include "platform/out_of_memory.h"
#include "platform/platform.h"

class CFindDlg : public IDialogEvents {
  public:
    CFindDlg() = default;

    // Creates the window from template 132 at a screen point; false when it cannot be made.
    bool Create(IPlatform& platform, POINT topLeft);
    IDialogWindow* Window() const { return m_window.get(); }

    bool OnInitDialog() override { return true; }
    void OnCommand(int nId, UINT nCode) override;
    void OnShowWindow(bool bShow) override;
    void OnPaint() override {}
    // Keys typed into the search text: in Cyrillic mode letters type what they type in the view,
    // and Alt+C switches the mode there as it does in the view.
    bool OnEditKey(int nId, const KeyPress& key) override;

    void OnBackward();
    void OnChangeFindText() { UpdateFindButton(); }
    void OnFind();
    void OnCancel();
    void UpdateFindButton();
    void SetEditFont();

    IFindDialogOwner* m_pView = nullptr;
    CFont m_font;

  private:
    // The window calls the dialog through the guard; it goes after the window that calls it.
    std::unique_ptr<OutOfMemoryGuardedEvents> m_events;
    std::unique_ptr<IDialogWindow> m_window;
};
