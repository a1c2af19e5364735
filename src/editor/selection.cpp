// The selection: following the caret, deleting the selected text, range deletion, Select All.
#include <memory>
#include <utility>

#include "editor/quorvel_view.h"

void CQuorvelView::ExtendSelection() {
    const TextPos caret{m_nCol, m_nLine};
    if (m_bCaretAtStart) {
        m_selStart = caret;
    } else {
        m_selEnd = caret;
    }
    // The anchor stays put while the caret crosses it: the ends swap roles.
    if (m_selEnd < m_selStart) {
        std::swap(m_selStart, m_selEnd);
        m_bCaretAtStart = !m_bCaretAtStart;
    }
    m_bHasSel = m_selStart != m_selEnd;
}

bool CQuorvelView::IsCaretOffSelEnd() const {
    const TextPos caret{m_nCol, m_nLine};
    return (m_bCaretAtStart ? m_selStart : m_selEnd) != caret;
}

bool CQuorvelView::UpdateSelection(bool bExtend) {
    const bool moved = m_bHasSel && IsCaretOffSelEnd();
    const bool was = m_bHasSel;
    if (was ? (moved && bExtend) : bExtend) ExtendSelection();
    if (!bExtend) {
        // Collapse where the caret is; the caret does not jump to an end of the selection first.
        m_bHasSel = false;
        m_selStart = m_selEnd = TextPos{m_nCol, m_nLine};
        m_bCaretAtStart = true;
    }
    return was != m_bHasSel || moved;
}

void CQuorvelView::ShowCursorNow(int nCursorId) {
    m_nCursorId = nCursorId;
    SendMessage(WM_SETCURSOR);
}

bool CQuorvelView::DeleteSelection(UndoRecording recording,
                                   std::shared_ptr<const CString> gathered) {
    m_bModified = true;
    if (!m_bHasSel) return false;
    ShowCursorNow(IDC_WAIT);
    if (recording == UndoRecording::Record) RecordDeletedSelection(std::move(gathered));

    const int nStartLine = m_selStart.nLine;
    int nEndLine = m_selEnd.nLine;
    // Whole lines between the two ends go first, each reached from its neighbour.
    for (int n = nEndLine - nStartLine - 1; n > 0; --n) {
        const POSITION pos = FindLine(nStartLine + 1);
        m_lines.RemoveAt(pos);
        WidthCacheRemove(pos);
        nEndLine -= 1;
    }
    if (nEndLine > nStartLine) {
        LoadLine(nEndLine);
        const CString kept = m_curLine.substr(static_cast<size_t>(m_selEnd.nCol));
        const POSITION pos = m_posCur;
        m_lines.RemoveAt(pos);
        WidthCacheRemove(pos);
        LoadLine(nStartLine);
        m_curLine.resize(static_cast<size_t>(m_selStart.nCol));
        m_curLine += kept;
    } else {
        LoadLine(nStartLine);
        m_curLine.erase(static_cast<size_t>(m_selStart.nCol),
                        static_cast<size_t>(m_selEnd.nCol - m_selStart.nCol));
    }
    StoreLine(nStartLine);
    m_nCol = m_selStart.nCol;
    m_nLine = m_selStart.nLine;
    LoadLine(m_nLine);

    m_bHasSel = false;
    m_bExtentChanged = true;
    RefreshView(RepaintScope::All, SelectionRule::Collapse);
    ShowCursorNow(IDC_IBEAM);
    return true;
}

bool CQuorvelView::DeleteRange(int startCol, int startLine, int endCol, int endLine) {
    m_bHasSel = true;
    m_bCaretAtStart = true;
    m_selStart = TextPos{startCol, startLine};
    m_selEnd = TextPos{endCol, endLine};
    return DeleteSelection(UndoRecording::Skip);
}

void CQuorvelView::OnEditSelectAll() {
    m_bHasSel = true;
    m_bCaretAtStart = true;
    m_selStart = TextPos{0, 1};
    const int nLast = m_lines.GetCount();
    LoadLine(nLast);
    m_selEnd = TextPos{static_cast<int>(m_curLine.size()), nLast};
    m_nLine = 1;
    m_nCol = 0;
    // The full repaint loads line 1 into the working copy again.
    RefreshView(RepaintScope::All, SelectionRule::Keep);
}

std::optional<std::pair<int, int>> CQuorvelView::SelectionOnCaretLine() const {
    // The ends are kept in order; the caret is at one of them, so its line meets the selection.
    if (!m_bHasSel || m_nLine < m_selStart.nLine || m_nLine > m_selEnd.nLine) return std::nullopt;
    const int from = m_selStart.nLine == m_nLine ? m_selStart.nCol : 0;
    const int to = m_selEnd.nLine == m_nLine ? m_selEnd.nCol : static_cast<int>(m_curLine.size());
    if (from >= to) return std::nullopt;
    return std::make_pair(from, to);
}
