// Caret movement: by character, by line and page, to the first and last line, and by word.
#include "editor/quorvel_view.h"
#include "editor/word_rules.h"

void CQuorvelView::MoveCaretHorz(int d) {
    m_nCol += d;
    if (m_nCol < 0) {
        m_nCol = 0;
        if (m_nLine > 1) {
            m_nLine -= 1;
            LoadLine(m_nLine);
            m_nCol = static_cast<int>(m_curLine.size());
        }
    } else if (m_nCol > static_cast<int>(m_curLine.size())) {
        m_nCol = static_cast<int>(m_curLine.size());
        if (m_nLine < m_lines.GetCount()) {
            m_nLine += 1;
            LoadLine(m_nLine);
            m_nCol = 0;
        }
    }
    RefreshView(RepaintScope::Changed, SelectionRule::Follow);
}

bool CQuorvelView::MoveCaretLines(int d) {
    const int nOld = m_nLine;
    // Clamp in 64 bits: a page step from near the end must not overflow.
    long long nNew = static_cast<long long>(m_nLine) + d;
    if (nNew < 1) nNew = 1;
    if (nNew > m_lines.GetCount()) nNew = m_lines.GetCount();
    m_nLine = static_cast<int>(nNew);
    if (m_nLine == nOld) return false;
    LoadLine(m_nLine);
    // The caret keeps its horizontal pixel position on the new line.
    ColumnFromCaretX();
    return true;
}

// Ctrl+PgUp: the move always counts as a change, so the column is recomputed from the pixel x
// even when the caret already was on line 1.
void CQuorvelView::MoveCaretToFirstLine() {
    m_nLine = 2;
    MoveCaretLines(-1);
    LoadLine(m_nLine);
    RefreshView(RepaintScope::Changed, SelectionRule::Follow);
}

// Ctrl+PgDn: likewise to the last line, also for a text of a single line.
void CQuorvelView::MoveCaretToLastLine() {
    m_nLine = m_lines.GetCount() - 1;
    MoveCaretLines(+1);
    LoadLine(m_nLine);
    RefreshView(RepaintScope::Changed, SelectionRule::Follow);
}

void CQuorvelView::WordLeft() {
    for (;;) {
        m_nCol -= 1;
        if (m_nCol == 0) break;
        if (m_nCol < 0) {
            // From column 0 the caret goes to the end of the previous line in one step.
            m_nCol = 0;
            if (MoveCaretLines(-1)) m_nCol = static_cast<int>(m_curLine.size());
            break;
        }
        if (IsWordStop(m_curLine, m_nCol)) break;
    }
    RefreshView(RepaintScope::Changed, SelectionRule::Follow);
}

void CQuorvelView::WordRight() {
    const int nLength = static_cast<int>(m_curLine.size());
    for (;;) {
        m_nCol += 1;
        if (m_nCol == nLength) break;
        if (m_nCol > nLength) {
            // From the end of a line the caret goes to column 0 of the next line in one step.
            m_nCol = nLength;
            if (MoveCaretLines(+1)) m_nCol = 0;
            break;
        }
        if (IsWordStop(m_curLine, m_nCol)) break;
    }
    RefreshView(RepaintScope::Changed, SelectionRule::Follow);
}
