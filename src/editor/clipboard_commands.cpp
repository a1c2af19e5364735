// Block insertion, the gathered selection, and the Copy, Cut and Paste commands.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "editor/quorvel_view.h"
#include "textfile/crlf_lines.h"
#include "textfile/text_format.h"

void CQuorvelView::InsertText(const CString& text, UndoRecording recording,
                              InsertSelection selection) {
    InsertBlock(std::make_shared<const CString>(text), recording, selection);
}

void CQuorvelView::InsertBlock(std::shared_ptr<const CString> block, UndoRecording recording,
                               InsertSelection selection) {
    if (SplitsAtCrLfOnly(*block)) {
        m_lines.KeepSharedText(block);
        CrLfPieces pieces(*block);
        InsertPieces([&pieces](std::string_view& piece) { return pieces.Next(piece); },
                     PieceBytes::Shared, std::move(block), recording, selection);
        return;
    }
    CStringList pieces;
    SplitTextToLines(*block, pieces);
    POSITION piece = pieces.GetHeadPosition();
    InsertPieces(
        [&piece](std::string_view& text) {
            if (!piece) return false;
            text = CStringList::GetNext(piece);
            return true;
        },
        PieceBytes::Copied, std::move(block), recording, selection);
}

void CQuorvelView::InsertPieces(const NextPiece& nextPiece, PieceBytes bytes,
                                std::shared_ptr<const CString> block, UndoRecording recording,
                                InsertSelection selection) {
    const bool bReplaced = DeleteSelection(recording);
    LoadLine(m_nLine);
    const TextPos start{m_nCol, m_nLine};
    const CString tail = m_curLine.substr(static_cast<size_t>(m_nCol));
    m_curLine.resize(static_cast<size_t>(m_nCol));

    int nLine = m_nLine;
    std::string_view piece;
    nextPiece(piece);
    m_curLine += piece;
    StoreLine(nLine);
    // One device context measures every inserted line, as WidthCacheUpdate would one by one.
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    std::string_view next;
    for (bool bMore = nextPiece(next); bMore;) {
        piece = next;
        if (piece.size() > kMostLineBytes) throw std::bad_alloc();
        bMore = nextPiece(next);
        // The last piece gets bytes of its own: the tail joins it below.
        if (bytes == PieceBytes::Shared && bMore) {
            m_lines.InsertSliceAfter(m_posCur, piece.data(), piece.size());
        } else {
            m_lines.InsertAfter(m_posCur, piece);
        }
        ++nLine;
        // One step from the node just reached, so a long paste never walks the list again.
        FindLine(nLine);
        if (m_widthCache.IsEmpty()) {
            WidthCacheRebuild();
        } else {
            m_widthCache.OfferEdited(m_posCur, WidthOf(dc->Advances(), piece.data(), piece.size()));
        }
        if (!bMore) m_curLine = piece;
    }
    const int nEndCol = static_cast<int>(m_curLine.size());
    m_curLine += tail;
    StoreLine(nLine);

    const TextPos end{nEndCol, nLine};
    m_nCol = end.nCol;
    m_nLine = end.nLine;
    LoadLine(m_nLine);
    const bool bSelect = selection != InsertSelection::None;
    if (bSelect) {
        m_selStart = start;
        m_selEnd = end;
        m_bHasSel = true;
        m_bCaretAtStart = selection == InsertSelection::CaretAtStart;
        if (m_bCaretAtStart) {
            m_nCol = start.nCol;
            m_nLine = start.nLine;
            LoadLine(m_nLine);
        }
    } else {
        m_selStart = m_selEnd = end;
        m_bHasSel = false;
        m_bCaretAtStart = true;
    }
    if (recording == UndoRecording::Record) {
        RecordInsertedText(std::move(block), start.nCol, start.nLine, end.nCol, end.nLine,
                           bReplaced);
    }
    // A selected insertion stays selected through the refresh; an unselected one leaves none.
    RefreshView(RepaintScope::All, bSelect ? SelectionRule::Extend : SelectionRule::Collapse);
}

CString CQuorvelView::CopySelectionToBuffer() {
    // The selected columns of line n, kept inside the line: the desktop may ask for the
    // selection at any time, so a selection that no longer fits its text must not overrun it.
    const auto selectedColumns = [this](std::string_view line, int n, int nFirst, int nLast) {
        const size_t size = line.size();
        const size_t from =
            n == nFirst ? std::min(size, static_cast<size_t>(std::max(0, m_selStart.nCol))) : 0;
        const size_t to =
            n == nLast ? std::min(size, static_cast<size_t>(std::max(0, m_selEnd.nCol))) : size;
        return std::pair<size_t, size_t>(from, std::max(from, to));
    };
    CString buffer;
    const int nFirst = m_selStart.nLine;
    const int nLast = m_selEnd.nLine;
    size_t size = 0;
    POSITION pos = FindLine(nFirst);
    for (int n = nFirst; n <= nLast && pos; ++n, pos = CStringList::Next(pos)) {
        const std::string_view line = CStringList::GetAt(pos);
        const auto [from, to] = selectedColumns(line, n, nFirst, nLast);
        size += to - from + (n < nLast ? 2 : 0);
    }
    buffer.reserve(size);
    pos = FindLine(nFirst);
    for (int n = nFirst; n <= nLast && pos; ++n, pos = CStringList::Next(pos)) {
        const std::string_view line = CStringList::GetAt(pos);
        const auto [from, to] = selectedColumns(line, n, nFirst, nLast);
        buffer.append(line, from, to - from);
        if (n < nLast) buffer += "\r\n";
    }
    return buffer;
}

std::shared_ptr<const CString> CQuorvelView::CopySelectionToClipboard() {
    ShowCursorNow(IDC_WAIT);
    m_bCtrl = false;
    std::shared_ptr<const CString> block;
    if (m_bHasSel) {
        block = std::make_shared<const CString>(CopySelectionToBuffer());
        CClipboard clipboard = Clipboard();
        if (m_bUnicode) {
            clipboard.SetUnicodeText(Cp1251ToUtf16(*block));
        } else {
            clipboard.SetSharedText(block);
        }
        ++m_hClipData;
    }
    UpdateCanPaste();
    ShowCursorNow(IDC_IBEAM);
    return block;
}

void CQuorvelView::OnEditCopy() {
    CopySelectionToClipboard();
}

void CQuorvelView::OnEditCut() {
    // The text gathered for the clipboard is the journal's record of the deleted selection too.
    std::shared_ptr<const CString> block = CopySelectionToClipboard();
    DeleteSelection(UndoRecording::Record, std::move(block));
    RefreshView(RepaintScope::All, SelectionRule::Follow);
}

CString CQuorvelView::TextToPaste(const CClipboard& clipboard) const {
    if (m_bUnicode) {
        // A character the code page lacks arrives as "?"; pasting asks nothing about it.
        if (const auto units = clipboard.GetUnicodeText()) return Utf16ToCp1251(*units, nullptr);
    } else if (auto bytes = clipboard.GetText()) {
        return std::move(*bytes);
    }
    return CString();
}

void CQuorvelView::OnEditPaste() {
    ShowCursorNow(IDC_WAIT);
    // The clipboard's own bytes where it holds them as they are: the lines pasted share them.
    std::shared_ptr<const CString> text;
    if (!m_bUnicode) text = Clipboard().GetSharedText();
    if (!text) text = std::make_shared<const CString>(TextToPaste(Clipboard()));
    m_bExtentChanged = true;
    InsertBlock(std::move(text), UndoRecording::Record, InsertSelection::None);
    ShowCursorNow(IDC_IBEAM);
}

void CQuorvelView::UpdateCanPaste() {
    // Only which formats are offered: the text itself may be huge, or its owner may never send
    // it, and this runs at every focus-in.
    m_bCanPaste = Clipboard().OffersText();
}

void CQuorvelView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bHasSel);
}

void CQuorvelView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bCanPaste);
}
