// The view's Help command: one Help dialog at a time, centred over the view.
#include <new>

#include "dialogs/help_dlg.h"
#include "editor/quorvel_view.h"

void CQuorvelView::OnShowHelp() {
    if (m_bHelpOpen) {
        m_pHelpDlg->Window()->SetFocus();
        return;
    }
    m_pHelpDlg.reset();
    // Only the dialog object's own memory is asked for here: memory running out anywhere else
    // (its window, say) ends the command as everywhere, with the dialog not open.
    try {
        m_pHelpDlg = std::make_unique<CHelpDlg>();
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error Creating Dialog Object", MB_OK);
        return;
    }
    m_pHelpDlg->m_pView = this;
    const POINT origin = GetHost() ? GetHost()->ClientToScreen(POINT{0, 0}) : POINT{};
    if (!m_pHelpDlg->Create(Platform(), origin)) {
        AfxMessageBox("Error creating Dialog", MB_OK);
        m_pHelpDlg.reset();
        return;
    }
    m_bHelpOpen = true;
    CentreDialog(m_pHelpDlg->Window());
}
