// The view's side of the modes, the status bar and the caption, which the main frame shows.
#include "base/names.h"
#include "editor/quorvel_view.h"

void CQuorvelView::OnToggleCyrillic() {
    // Also reached from the Find dialog's keys, outside the view's messages.
    AsWholeAction([&] {
        if (m_pFrame) m_pFrame->ToggleCyrillic();
        SyncModes();
        UpdateStatusBar();
    });
}

void CQuorvelView::OnToggleUnicode() {
    AsWholeAction([&] {
        if (m_pFrame) m_pFrame->ToggleUnicode();
        SyncModes();
        // The text is saved in the new mode's form from now on.
        m_textForm.reset();
        UpdateStatusBar();
    });
}

void CQuorvelView::SyncModes() {
    if (!m_pFrame) return;
    m_bCyrillic = m_pFrame->IsCyrillicOn();
    m_bUnicode = m_pFrame->IsUnicodeOn();
}

void CQuorvelView::UpdateStatusBar() {
    if (m_pFrame) m_pFrame->ShowStatus(m_nCol, m_nLine, FormName(CurrentForm()));
}

void CQuorvelView::UpdateTitle() {
    const std::string name = m_strPath.empty() ? std::string("Untitled") : m_strPath;
    if (m_pFrame) m_pFrame->SetTitle(name + " - " + kProgramName);
}
