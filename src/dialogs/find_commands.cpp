// The view's Find: opening the dialog, searching forward and backward, selecting the match.
#include <algorithm>
#include <new>

#include "dialogs/find_dlg.h"
#include "dialogs/help_dlg.h"
#include "dialogs/search_rules.h"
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

void CQuorvelView::OnEditFind() {
    if (m_bFindOpen) {
        m_pFindDlg->Window()->SetFocus();
        return;
    }
    // The object of a dialog closed before goes now that its window is gone.
    m_pFindDlg.reset();
    // Only the dialog object's own memory is asked for here: memory running out anywhere else
    // (its window, say) ends the command as everywhere, with the dialog not open.
    try {
        m_pFindDlg = std::make_unique<CFindDlg>();
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error Creating Dialog Object", MB_OK);
        return;
    }
    m_pFindDlg->m_pView = this;
    const POINT origin = GetHost() ? GetHost()->ClientToScreen(POINT{0, 0}) : POINT{};
    if (!m_pFindDlg->Create(Platform(), origin)) {
        AfxMessageBox("Error creating Dialog", MB_OK);
        m_pFindDlg.reset();
        return;
    }
    m_bFindOpen = true;
    CentreDialog(m_pFindDlg->Window());
}

void CQuorvelView::FindText(const CString& text) {
    // The dialog's Find is an action of its own, outside the view's messages.
    AsWholeAction([&] {
        m_strFind = text;
        // Nothing found: caret, selection and display stay, with no message or sound.
        if (!SearchText()) return;
        const int c = m_nCol;
        const int n = static_cast<int>(text.size());
        m_selStart = TextPos{c - n, m_nLine};
        m_selEnd = TextPos{c, m_nLine};
        m_bHasSel = true;
        m_bCaretAtStart = m_bFindBackward;
        if (m_bFindBackward) m_nCol = c - n;
        LoadLine(m_nLine);
        RefreshView(true, false);
    });
}

bool CQuorvelView::SearchText() {
    const CString pattern = LowerCp1251(m_strFind);
    const int nCount = m_lines.GetCount();
    if (!m_bFindBackward) {
        // Forward: from the caret on its line, from column 0 on every later line; no wrap.
        POSITION pos = FindLine(m_nLine);
        for (int nLine = m_nLine; nLine <= nCount && pos; ++nLine) {
            const std::string_view line = CStringList::GetNext(pos);
            const size_t start = nLine == m_nLine ? static_cast<size_t>(m_nCol) : 0;
            if (start > line.size()) continue;
            const size_t at = FindIgnoringCase(line, pattern, start);
            if (at != std::string_view::npos) {
                m_nLine = nLine;
                m_nCol = static_cast<int>(at + pattern.size());
                return true;
            }
        }
        return false;
    }
    // Backward: up to the caret on its line, whole earlier lines, down to line 1.
    POSITION pos = FindLine(m_nLine);
    CString lowered;
    for (int nLine = m_nLine; nLine >= 1 && pos; --nLine, pos = CStringList::Prev(pos)) {
        LowerCp1251Into(CStringList::GetAt(pos), lowered);
        const int limit = nLine == m_nLine ? m_nCol : static_cast<int>(lowered.size());
        const int end = FindBackwardInLine(lowered, pattern, limit);
        if (end != -1) {
            m_nLine = nLine;
            m_nCol = end;
            return true;
        }
    }
    return false;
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
