// The view font, and the column under the caret's pixel x.
#include "display/text_metrics.h"
#include "editor/quorvel_view.h"

void CQuorvelView::CreateViewFont() {
    m_font.CreateFontIndirect(CyrillicFont("Verdana", 16, FW_NORMAL));
    // The row height is the requested height, not a measurement of the created font.
    m_nLineHeight = 16;
}

void CQuorvelView::ColumnFromCaretX() {
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    // The caret stands one pixel left of its column's boundary; rows start 2 pixels in.
    m_nCol = LineColumnAtX(CaretLineNode(), m_curLine, m_nCaretX + m_nScrollX - 1, dc->Advances());
}
