// Block insertion, the gathered selection, and the Copy, Cut and Paste commands.
#include <utility>

#include "editor/quorvel_view.h"
#include "textfile/text_format.h"

void CQuorvelView::InsertText(const CString& text, bool bRecordUndo, bool bSelect,
                              bool bCaretAtStart) {
    CStringList pieces;
    SplitTextToLines(text, pieces);
    InsertPieces(pieces, text, bRecordUndo, bSelect, bCaretAtStart);
}

void CQuorvelView::InsertPieces(const CStringList& pieces, const CString& text, bool bRecordUndo,
                                bool bSelect, bool bCaretAtStart) {
    const bool bReplaced = DeleteSelection(bRecordUndo);
    LoadLine(m_nLine);
    const TextPos start{m_nCol, m_nLine};
    const CString tail = m_curLine.substr(static_cast<size_t>(m_nCol));
    m_curLine.resize(static_cast<size_t>(m_nCol));

    int nLine = m_nLine;
    POSITION piece = pieces.GetHeadPosition();
    m_curLine += CStringList::GetNext(piece);
    StoreLine(nLine);
    while (piece) {
        const std::string_view piece_text = CStringList::GetNext(piece);
        m_lines.InsertAfter(m_posCur, piece_text);
        ++nLine;
        // One step from the node just reached, so a long paste never walks the list again.
        FindLine(nLine);
        WidthCacheUpdate(m_posCur, piece_text);
        m_curLine = piece_text;
    }
    const int nEndCol = static_cast<int>(m_curLine.size());
    m_curLine += tail;
    StoreLine(nLine);

    const TextPos end{nEndCol, nLine};
    m_nCol = end.nCol;
    m_nLine = end.nLine;
    LoadLine(m_nLine);
    if (bSelect) {
        m_selStart = start;
        m_selEnd = end;
        m_bHasSel = true;
        m_bCaretAtStart = bCaretAtStart;
        if (bCaretAtStart) {
            m_nCol = start.nCol;
            m_nLine = start.nLine;
            LoadLine(m_nLine);
        }
    } else {
        m_selStart = m_selEnd = end;
        m_bHasSel = false;
        m_bCaretAtStart = true;
    }
    if (bRecordUndo) {
        RecordInsertedText(text, start.nCol, start.nLine, end.nCol, end.nLine, bReplaced);
    }
    // A selected insertion stays selected through the refresh; an unselected one leaves none.
    const bool bShift = std::exchange(m_bShift, bSelect);
    RefreshView(true, true);
    m_bShift = bShift;
}

CString CQuorvelView::CopySelectionToBuffer() {
    CString buffer;
    const int nFirst = m_selStart.nLine;
    const int nLast = m_selEnd.nLine;
    size_t size = 0;
    POSITION pos = FindLine(nFirst);
    for (int n = nFirst; n <= nLast && pos; ++n, pos = CStringList::Next(pos)) {
        const std::string_view line = CStringList::GetAt(pos);
        const int from = n == nFirst ? m_selStart.nCol : 0;
        const int to = n == nLast ? m_selEnd.nCol : static_cast<int>(line.size());
        size += static_cast<size_t>(to - from) + (n < nLast ? 2 : 0);
    }
    buffer.reserve(size);
    pos = FindLine(nFirst);
    for (int n = nFirst; n <= nLast && pos; ++n, pos = CStringList::Next(pos)) {
        const std::string_view line = CStringList::GetAt(pos);
        const int from = n == nFirst ? m_selStart.nCol : 0;
        const int to = n == nLast ? m_selEnd.nCol : static_cast<int>(line.size());
        buffer.append(line, static_cast<size_t>(from), static_cast<size_t>(to - from));
        if (n < nLast) buffer += "\r\n";
    }
    return buffer;
}

void CQuorvelView::OnEditCopy() {
    ShowCursorNow(IDC_WAIT);
    m_bCtrl = false;
    if (m_bHasSel) {
        const CString buffer = CopySelectionToBuffer();
        CClipboard clipboard = Clipboard();
        if (m_bUnicode) {
            clipboard.SetUnicodeText(Cp1251ToUtf16(buffer));
        } else {
            clipboard.SetText(buffer);
        }
        ++m_hClipData;
    }
    UpdateCanPaste();
    ShowCursorNow(IDC_IBEAM);
}

void CQuorvelView::OnEditCut() {
    OnEditCopy();
    DeleteSelection(true);
    RefreshView(true, true);
}

void CQuorvelView::OnEditPaste() {
    ShowCursorNow(IDC_WAIT);
    const CClipboard clipboard = Clipboard();
    CString text;
    if (m_bUnicode) {
        // A character the code page lacks arrives as "?"; pasting asks nothing about it.
        if (const auto units = clipboard.GetUnicodeText()) text = Utf16ToCp1251(*units, nullptr);
    } else if (const auto bytes = clipboard.GetText()) {
        text = *bytes;
    }
    m_bExtentChanged = true;
    InsertText(text, true, false, false);
    ShowCursorNow(IDC_IBEAM);
}

void CQuorvelView::UpdateCanPaste() {
    const auto text = Clipboard().GetText();
    m_bCanPaste = text && !text->empty();
}

void CQuorvelView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bHasSel);
}

void CQuorvelView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bCanPaste);
}
