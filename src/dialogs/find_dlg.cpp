// The Find dialog: its show-time setup, the Find button's state, and the clicks it passes on.
#include "dialogs/find_dlg.h"

#include <optional>

#include "platform/constants.h"
#include "resources/accelerators.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"

bool CFindDlg::Create(IPlatform& platform, POINT topLeft) {
    m_events = std::make_unique<OutOfMemoryGuardedEvents>(*this, platform);
    m_window = platform.CreateDialogWindow(FindDialogTemplate(), *m_events, topLeft);
    if (!m_window) return false;
    OnInitDialog();
    return true;
}

void CFindDlg::OnCommand(int nId, UINT nCode) {
    if (nId == IDC_FIND_BACKWARD && nCode == BN_CLICKED) {
        OnBackward();
    } else if (nId == IDC_FIND_TEXT && nCode == EN_CHANGE) {
        OnChangeFindText();
    } else if (nId == IDC_FIND_BUTTON && nCode == BN_CLICKED) {
        OnFind();
    } else if (nId == IDCANCEL) {
        OnCancel();
    }
}

void CFindDlg::OnShowWindow(bool) {
    UpdateFindButton();
    SetEditFont();
    m_window->SetFocusTo(IDC_FIND_TEXT);
    m_window->SetCheck(IDC_FIND_BACKWARD, m_pView->FindBackward() ? 1 : 0);
    // Setting the text raises the change notification, so the Find button follows it.
    m_window->SetItemText(IDC_FIND_TEXT, m_pView->LastFindText());
    m_window->SelectAllText(IDC_FIND_TEXT);
}

bool CFindDlg::OnEditKey(int nId, const KeyPress& key) {
    if (nId != IDC_FIND_TEXT) return false;
    const std::optional<UINT> command = TranslateAccelerator(key);
    if (command == ID_CYRLAT_TOGGLE) {
        m_pView->OnToggleCyrillic();
        return true;
    }
    // The other accelerators' keys (Ctrl+Z, Shift+Insert, ...) stay the edit's own, as does
    // everything in Latin mode: the edit box types, pastes and undoes as edit boxes do.
    if (command) return false;
    const std::optional<unsigned char> letter = m_pView->CyrillicLetterOf(key);
    if (!letter) return false;
    m_window->ReplaceSelection(IDC_FIND_TEXT, CString(1, static_cast<char>(*letter)));
    return true;
}

void CFindDlg::UpdateFindButton() {
    m_window->EnableItem(IDC_FIND_BUTTON, !m_window->GetItemText(IDC_FIND_TEXT).empty());
}

void CFindDlg::SetEditFont() {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(CyrillicFont("Tahoma", 14, FW_NORMAL));
    m_window->SetItemFont(IDC_FIND_TEXT, m_font.GetLogFont());
}

void CFindDlg::OnBackward() {
    // The direction is stored at once, whether or not a search follows.
    m_pView->SetFindBackward(m_window->GetCheck(IDC_FIND_BACKWARD) != 0);
}

void CFindDlg::OnFind() {
    const CString text = m_window->GetItemText(IDC_FIND_TEXT);
    // A disabled Find (an empty text) is never searched for, whatever pressed it.
    if (text.empty()) return;
    m_window->SetFocusTo(IDC_FIND_BUTTON);
    m_pView->FindText(text);
}

void CFindDlg::OnCancel() {
    m_pView->OnFindDlgClosed();
    m_window->DestroyWindow();
}
