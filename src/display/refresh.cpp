// RefreshView, the one call that ends every caret move and edit, and the caret's pixel position.
#include <algorithm>

#include "editor/quorvel_view.h"

void CQuorvelView::RefreshView(bool bRepaint, bool bTrackSel) {
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const bool selChanged = bTrackSel && UpdateSelection();
    const bool scrolled = ScrollToCaret(dc.get());
    if (selChanged || scrolled || bRepaint) Repaint(dc.get(), true);
}

// Computes the caret's pixel position and the page step. The view does not scroll yet, so the
// text stays where it is drawn from the top left corner.
bool CQuorvelView::ScrollToCaret(CDC* pDC) {
    m_rcClient = GetClientRect();
    const int w = pDC->GetTextExtent(m_curLine.data(), std::min<int>(m_nCol, m_curLine.size()));
    m_nCaretX = w - m_nScrollX + 1;
    m_nCaretY = (m_nLine - m_nTopLine - 1) * m_nLineHeight + 2;
    m_nLinesPerPage = m_rcClient.bottom / m_nLineHeight - 1;
    if (m_nLinesPerPage < 1) m_nLinesPerPage = 1;
    if (!m_bCaretShown) m_bCaretShown = true;
    return false;
}

// Nothing is drawn yet. Like every full repaint it loads the caret line into the working copy and
// places the caret on it.
void CQuorvelView::Repaint(CDC* pDC, bool) {
    LoadLine(m_nLine);
    m_nCaretX = pDC->GetTextExtent(m_curLine.data(), m_nCol) - m_nScrollX + 1;
    m_nCaretY = (m_nLine - m_nTopLine - 1) * m_nLineHeight + 2;
}

void CQuorvelView::MarkRows(int nFirstRow) {
    for (int r = nFirstRow < 0 ? 0 : nFirstRow; r < static_cast<int>(m_rows.size()); ++r) {
        m_rows[r].m_bValid = false;
    }
}
