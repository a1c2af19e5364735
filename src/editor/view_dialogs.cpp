// The view's two modeless dialogs, Find and Help: one of each at a time, centred over the view.
#include <algorithm>
#include <memory>
#include <new>

#include "dialogs/find_dlg.h"
#include "dialogs/help_dlg.h"
#include "editor/quorvel_view.h"

void CQuorvelView::CentreDialog(IDialogWindow* pWindow) {
    const RECT rect = pWindow->GetWindowRect();
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const int W = m_rcClient.right - m_rcClient.left;
    const int H = m_rcClient.bottom - m_rcClient.top;
    // The template puts the dialog at the client area's top left corner; this centres it there.
    const int left = std::max(0, rect.left + (W - w) / 2);
    const int top = std::max(0, rect.top + (H - h) / 2);
    pWindow->SetWindowPos(left, top, w, h);
    pWindow->ShowWindow(true);
}

template <typename Dialog>
void CQuorvelView::OpenModelessDialog(std::unique_ptr<Dialog>& pDialog, bool& bOpen) {
    // A second request only brings the open dialog to the front.
    if (bOpen) {
        pDialog->Window()->SetFocus();
        return;
    }
    // The object of a dialog closed before goes now that its window is gone.
    pDialog.reset();
    // Only the dialog object's own memory is asked for here: memory running out anywhere else
    // (its window, say) ends the command as everywhere, with the dialog not open.
    try {
        pDialog = std::make_unique<Dialog>();
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error Creating Dialog Object", MB_OK);
        return;
    }
    pDialog->m_pView = this;
    const POINT origin = GetHost() ? GetHost()->ClientToScreen(POINT{0, 0}) : POINT{};
    if (!pDialog->Create(Platform(), origin)) {
        AfxMessageBox("Error creating Dialog", MB_OK);
        pDialog.reset();
        return;
    }
    // Open only once its window exists.
    bOpen = true;
    CentreDialog(pDialog->Window());
}

void CQuorvelView::OnEditFind() {
    OpenModelessDialog(m_pFindDlg, m_bFindOpen);
}

void CQuorvelView::OnShowHelp() {
    OpenModelessDialog(m_pHelpDlg, m_bHelpOpen);
}

void CQuorvelView::CloseDialogs() {
    if (m_bFindOpen) {
        m_pFindDlg->Window()->DestroyWindow();
        m_bFindOpen = false;
    }
    if (m_bHelpOpen) {
        m_pHelpDlg->Window()->DestroyWindow();
        m_bHelpOpen = false;
    }
}
