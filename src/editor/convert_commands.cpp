// The conversion commands: the typed text they work on, and its replacement in one journal edit.
#include <algorithm>
#include <utility>

#include "editor/conversions.h"
#include "editor/quorvel_view.h"

std::optional<std::pair<TextPos, TextPos>> CQuorvelView::ConversionScope() {
    if (m_bHasSel) return std::make_pair(m_selStart, m_selEnd);
    // Without a selection: the word just typed, back from the caret to a space or the line's start.
    const std::string_view line = CStringList::GetAt(FindLine(m_nLine));
    const auto caret =
        static_cast<size_t>(std::max(0, std::min(m_nCol, static_cast<int>(line.size()))));
    const size_t space = line.substr(0, caret).rfind(' ');
    const size_t start = space == std::string_view::npos ? 0 : space + 1;
    if (start >= caret) return std::nullopt;
    return std::make_pair(TextPos{static_cast<int>(start), m_nLine},
                          TextPos{static_cast<int>(caret), m_nLine});
}

void CQuorvelView::ConvertScope(Conversion conversion) {
    const auto scope = ConversionScope();
    if (!scope) return;
    const auto [start, end] = *scope;
    // Converting a long selection takes a while: the wait cursor shows from the start.
    ShowCursorNow(IDC_WAIT);
    const CString text = m_bHasSel
                             ? CopySelectionToBuffer()
                             : CString(CStringList::GetAt(FindLine(start.nLine))
                                           .substr(static_cast<size_t>(start.nCol),
                                                   static_cast<size_t>(end.nCol - start.nCol)));
    const CString converted = ConvertText(conversion, text);
    if (converted == text) {
        // Nothing would change: no edit, and the selection stays as the user left it.
        ShowCursorNow(IDC_IBEAM);
        return;
    }
    if (!m_bHasSel) {
        // The word before the caret is replaced as if the caret had swept it from its start.
        m_selStart = start;
        m_selEnd = end;
        m_bHasSel = true;
        m_bCaretAtStart = false;
    }
    m_bExtentChanged = true;
    // As Paste over a selection: the deleted selection, chained with the inserted text.
    InsertText(converted, UndoRecording::Record, InsertSelection::CaretAtEnd);
    // Deleting the selection spent the extent's change on its own refresh; the converted lines
    // can be wider (passport spellings are longer), so the scroll bars are measured again.
    m_bExtentChanged = true;
    RefreshView(RepaintScope::All, SelectionRule::Keep);
    ShowCursorNow(IDC_IBEAM);
}

void CQuorvelView::OnConvertCyrillic() {
    ConvertScope(Conversion::ToCyrillic);
}

void CQuorvelView::OnConvertLatin() {
    ConvertScope(Conversion::ToLatin);
}

void CQuorvelView::OnConvertLayout() {
    ConvertScope(Conversion::KeyboardLayout);
}

void CQuorvelView::OnConvertPassport() {
    ConvertScope(Conversion::PassportLatin);
}

void CQuorvelView::OnUpdateConvert(CCmdUI* pCmdUI) {
    pCmdUI->Enable(ConversionScope().has_value());
}
