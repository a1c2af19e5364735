// The desktop's selection (X11 PRIMARY): the view's selection offered to other programs, and the
// middle click that pastes whatever is selected on the desktop.
#include "editor/quorvel_view.h"
#include "platform/out_of_memory.h"
#include "textfile/text_format.h"

ClipboardContents CQuorvelView::SelectionContents() {
    // Asked for by the desktop at any time, outside the view's messages: a selection too big for
    // the memory left goes to nobody, and the user is told.
    return RunGuardedAgainstOutOfMemory(
        Platform(),
        [&] {
            ClipboardContents contents;
            if (!m_bHasSel || m_selStart == m_selEnd) return contents;
            // Both forms, as Copy gives them in ASCII mode: other programs read the Unicode
            // text, and this program its exact bytes.
            contents.cp1251 = CopySelectionToBuffer();
            contents.unicode = Cp1251ToUtf16(*contents.cp1251);
            return contents;
        },
        [] { return ClipboardContents(); });
}

void CQuorvelView::OfferSelectionIfChanged() {
    if (!GetHost()) return;
    const bool bHasSelection = m_bHasSel && m_selStart != m_selEnd;
    if (bHasSelection) {
        // A new selection takes the desktop's selection back from any other program.
        if (m_bSelectionOffered && m_offeredStart == m_selStart && m_offeredEnd == m_selEnd) return;
        Platform().Clipboard().OfferSelection(this);
        m_bSelectionOffered = true;
        m_offeredStart = m_selStart;
        m_offeredEnd = m_selEnd;
    } else if (m_bSelectionOffered) {
        Platform().Clipboard().OfferSelection(nullptr);
        m_bSelectionOffered = false;
    }
}

void CQuorvelView::OnMButtonDown(UINT, POINT point) {
    // Taken before the caret moves: the desktop's selection may be this view's own.
    const CString text =
        TextToPaste(CClipboard(Platform().Clipboard(), ClipboardBuffer::Selection));
    if (text.empty()) {
        Default();
        return;
    }
    ShowCursorNow(IDC_WAIT);
    // The caret goes to the point as a click puts it, without deleting or extending a selection.
    m_bHasSel = false;
    m_selStart = m_selEnd = TextPos{m_nCol, m_nLine};
    SetCaretFromPoint(point.x, point.y, SelectionRule::Collapse);
    m_bExtentChanged = true;
    InsertText(text, UndoRecording::Record, InsertSelection::None);
    ShowCursorNow(IDC_IBEAM);
    Default();
}
