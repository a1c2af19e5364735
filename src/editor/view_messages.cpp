// The view's message map: window messages and commands to their handlers, each message one
// action that memory running out takes back whole.
#include "editor/quorvel_view.h"

LRESULT CQuorvelView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return AsWholeAction([&] { return Dispatch(message, wParam, lParam); });
}

LRESULT CQuorvelView::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto flags = static_cast<UINT>(wParam);
    switch (message) {
        case WM_KEYDOWN:
            OnKeyDown(flags, 1, 0);
            return 0;
        case WM_KEYUP:
            OnKeyUp(flags, 1, 0);
            return 0;
        case WM_CHAR:
            OnChar(flags, 1, 0);
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(flags, PointFromLParam(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(flags, PointFromLParam(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(flags, PointFromLParam(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(flags, PointFromLParam(lParam));
            return 0;
        case WM_MBUTTONDOWN:
            OnMButtonDown(flags, PointFromLParam(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam),
                         PointFromLParam(lParam));
            return 0;
        case WM_MOUSEHWHEEL:
            OnMouseHWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam),
                          PointFromLParam(lParam));
            return 0;
        case WM_CLOSE:
            return OnClose() ? 0 : 1;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(flags, PointFromLParam(lParam));
            return 0;
        case WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus();
            return 0;
        case WM_PAINT: {
            const auto dc = GetClientDC();
            OnDraw(dc.get());
            return 0;
        }
        case WM_SIZE:
            OnSize(flags, static_cast<int>(lParam & 0xFFFF),
                   static_cast<int>((lParam >> 16) & 0xFFFF));
            return 0;
        case WM_VSCROLL:
            OnVScroll(flags & 0xFFFF, (flags >> 16) & 0xFFFF);
            return 0;
        case WM_HSCROLL:
            OnHScroll(flags & 0xFFFF, (flags >> 16) & 0xFFFF);
            return 0;
        case WM_NCMOUSEMOVE:
            OnNcMouseMove();
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor() ? 1 : 0;
        case WM_COMMAND: {
            // A command whose update handler disables it is never run, whatever its source.
            const auto nId = static_cast<UINT>(wParam & 0xFFFF);
            CCmdUI state(nId);
            if (OnUpdateCmdUI(nId, &state) && !state.m_bEnabled) return 0;
            if (OnCmdMsg(nId)) return 0;
            break;
        }
        default:
            break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CQuorvelView::OnOutOfMemory(UINT message) {
    // The text was not emptied: the window must stay.
    return message == WM_CLOSE ? 1 : 0;
}

CQuorvelView::ActionStart CQuorvelView::BeginAction() {
    // A caret line that a taken-back action could not load comes first.
    if (m_bReloadWorkingCopy) {
        LoadLine(m_nLine);
        m_bReloadWorkingCopy = false;
    }
    ActionStart start;
    start.caret = TextPos{m_nCol, m_nLine};
    start.selStart = m_selStart;
    start.selEnd = m_selEnd;
    start.bHasSel = m_bHasSel;
    start.bCaretAtStart = m_bCaretAtStart;
    start.bModified = m_bModified;
    start.nRedoDepth = m_nRedoDepth;
    start.nUndoHead = m_nUndoHead;
    start.nUndoBytes = m_nUndoBytes;
    start.nTopLine = m_nTopLine;
    start.nScrollX = m_nScrollX;
    start.strPath = m_strPath;
    start.strFullPath = m_strFullPath;
    m_lines.BeginChanges();
    m_journalChanges.clear();
    m_bInAction = true;
    return start;
}

void CQuorvelView::EndAction() noexcept {
    m_bInAction = false;
    m_lines.CommitChanges();
    m_bViewedInAction = false;
    // Records the action discarded go now.
    m_journalChanges.clear();
    KeepUndoWithinBudget();
}

void CQuorvelView::TakeBackAction(ActionStart& start) {
    m_bInAction = false;
    // Bytes the action brought may go with it; the caret line is loaded again below.
    if (m_curLine.IsViewed() && m_bViewedInAction) m_curLine.Drop();
    m_bViewedInAction = false;
    m_lines.RollBackChanges();
    for (auto change = m_journalChanges.rbegin(); change != m_journalChanges.rend(); ++change) {
        switch (change->kind) {
            case JournalChange::Kind::Pushed:
                m_undoList.pop_back();
                break;
            case JournalChange::Kind::Popped:
                // Into the room it had: a journal's room never shrinks.
                m_undoList.push_back(std::move(change->record));
                break;
            case JournalChange::Kind::Extended:
                m_undoList[change->nExtended].m_strText.resize(change->nOldSize);
                break;
            case JournalChange::Kind::Cleared:
                m_undoList = std::move(change->cleared);
                break;
        }
    }
    m_journalChanges.clear();
    m_nRedoDepth = start.nRedoDepth;
    m_nUndoHead = start.nUndoHead;
    m_nUndoBytes = start.nUndoBytes;
    m_nCol = start.caret.nCol;
    m_nLine = start.caret.nLine;
    m_selStart = start.selStart;
    m_selEnd = start.selEnd;
    m_bHasSel = start.bHasSel;
    m_bCaretAtStart = start.bCaretAtStart;
    m_bModified = start.bModified;
    m_nTopLine = start.nTopLine;
    m_nScrollX = start.nScrollX;
    m_strPath.swap(start.strPath);
    m_strFullPath.swap(start.strFullPath);
    m_posCur = nullptr;
    // The cache may name lines the rollback took away; it is measured again when next needed.
    WidthCacheReset();
    MarkRows(0);
    m_bExtentChanged = true;
    m_nCursorId = IDC_IBEAM;
    SyncModes();
    // The text is whole again. Showing it needs memory too: what cannot be had here goes on as
    // the same failure, and the next action loads the caret line first.
    m_bReloadWorkingCopy = true;
    LoadLine(m_nLine);
    m_bReloadWorkingCopy = false;
    if (!GetHost()) return;
    SetCursor(m_nCursorId);
    UpdateTitle();
    RefreshView(RepaintScope::All, SelectionRule::Keep);
}
