// The mouse: caret placement from a point, click, drag, Shift+click, double-click, the cursor.
#include <algorithm>

#include "editor/quorvel_view.h"
#include "editor/word_rules.h"

void CQuorvelView::SetCaretFromPoint(int x, int y, SelectionRule rule) {
    m_nCaretX = x;
    // Rows are counted from the top of the client area; the 2-pixel top margin is not subtracted.
    const long long line = static_cast<long long>(y / m_nLineHeight) + m_nTopLine + 1;
    m_nLine = static_cast<int>(std::clamp<long long>(line, 1, m_lines.GetCount()));
    ReloadWorkingCopy();
    ColumnFromCaretX();
    if (m_bHasSel) {
        // Shift+click and dragging move the end of the selection that is nearer the point.
        const TextPos caret{m_nCol, m_nLine};
        if (caret < m_selStart) {
            m_bCaretAtStart = true;
        } else if (m_selEnd < caret) {
            m_bCaretAtStart = false;
        }
    }
    RefreshView(RepaintScope::Changed, rule);
}

void CQuorvelView::OnLButtonDown(UINT, POINT point) {
    m_bMouseDown = true;
    // Shift+click extends the selection, a plain click collapses it.
    SetCaretFromPoint(point.x, point.y, SelectionRule::Follow);
    Default();
}

void CQuorvelView::OnLButtonUp(UINT, POINT) {
    m_bMouseDown = false;
    Default();
}

void CQuorvelView::OnMouseMove(UINT nFlags, POINT point) {
    m_nCursorId = IDC_IBEAM;
    // The view does not capture the mouse: the first move without the button ends the drag.
    m_bMouseDown = m_bMouseDown && (nFlags & MK_LBUTTON) != 0;
    if (m_bMouseDown) SetCaretFromPoint(point.x, point.y, SelectionRule::Extend);
    Default();
}

void CQuorvelView::OnLButtonDblClk(UINT, POINT) {
    // The first click of the pair has already put the caret under the pointer.
    const TextPos oldStart = m_selStart;
    const TextPos oldEnd = m_selEnd;
    const bool hadSel = m_bHasSel;

    const int nLength = static_cast<int>(m_curLine.size());
    int j = m_nCol;
    while (j < nLength && IsWordChar(static_cast<unsigned char>(m_curLine[j])))
        ++j;
    int i = m_nCol;
    while (i > 0 && IsWordChar(static_cast<unsigned char>(m_curLine[i - 1])))
        --i;

    if (i != j) {
        m_bHasSel = true;
        m_bCaretAtStart = false;
        m_selStart = TextPos{i, m_nLine};
        m_selEnd = TextPos{j, m_nLine};
        m_nCol = j;
        if (hadSel) {
            // A selection made by Shift+click or a drag before the double-click merges with the
            // word.
            if (oldStart < m_selStart) {
                m_selStart = oldStart;
            } else {
                m_bCaretAtStart = true;
                m_selEnd = oldEnd;
                m_nCol = m_selStart.nCol;
            }
        }
    } else if (hadSel) {
        // No word at the caret: the selection stays as it was and the caret goes to the end that
        // carries it, so that caret and selection agree (the caret line may differ from the
        // line of the first click when the selection reaches another line).
        const TextPos end = m_bCaretAtStart ? m_selStart : m_selEnd;
        m_nLine = end.nLine;
        m_nCol = end.nCol;
        LoadLine(m_nLine);
    }
    RefreshView(RepaintScope::All, SelectionRule::Keep);
    Default();
}

bool CQuorvelView::OnSetCursor() {
    SetCursor(m_nCursorId);
    return true;
}
