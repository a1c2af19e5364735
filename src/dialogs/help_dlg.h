// CHelpDlg: the modeless Help dialog with the painted key table and the Russian help text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_owners.h"
#include "platform/dc.h"
#include "platform/dialog_window.h"
#include "platform/font.h"
#include "platform/out_of_memory.h"
#include "platform/platform.h"

// One entry of the key table: the letter and the key that types it ("^" for Ctrl with it).
struct KeyTableEntry {
    int nCol;
    int nRow;
    const char* letter;  // UTF-8
    const char* key;
};

// The 33 entries in 5 columns, filled column by column, top to bottom.
const std::vector<KeyTableEntry>& KeyTable();
// The 38 lines of the help text, in UTF-8.
const std::vector<std::string>& HelpTextLines();

class CHelpDlg : public IDialogEvents {
  public:
    CHelpDlg() = default;

    // Creates the window from template 137 at a screen point; false when it cannot be made.
    bool Create(IPlatform& platform, POINT topLeft);
    IDialogWindow* Window() const { return m_window.get(); }

    bool OnInitDialog() override;
    void OnCommand(int nId, UINT nCode) override;
    void OnShowWindow(bool) override {}
    void OnPaint() override;
    void OnCancel();

    void CreateFonts();
    static void AppendLine(CString& text, const CString& line);
    void DrawKeyTable(CDC* pDC);
    void DrawKeyEntry(CDC* pDC, int nRow, int nCol, const CString& letter, const CString& key);

    CFont m_fontKey;
    CFont m_fontLetter;
    CFont m_fontText;
    IHelpDialogOwner* m_pView = nullptr;

  private:
    // The window calls the dialog through the guard; it goes after the window that calls it.
    std::unique_ptr<OutOfMemoryGuardedEvents> m_events;
    std::unique_ptr<IDialogWindow> m_window;
};
