// The undo journal: recording edits, coalescing typing runs, and replaying records both ways.
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "editor/quorvel_view.h"
#include "textfile/crlf_lines.h"

namespace {

// A deleted character is one byte of payload; the line-join mark is an empty payload, which no
// deleted character can be.
bool IsJoinMark(const UndoRecord& r) {
    return r.m_strText.empty();
}

}  // namespace

size_t UndoBudgetFor(unsigned long long nPhysicalBytes) {
    constexpr unsigned long long kMostBytes = 2ULL << 30;
    return static_cast<size_t>(std::min(nPhysicalBytes / 4, kMostBytes));
}

size_t DefaultUndoBudget() {
    const long nPages = sysconf(_SC_PHYS_PAGES);
    const long nPageSize = sysconf(_SC_PAGESIZE);
    // A machine that does not say gets the largest budget.
    if (nPages <= 0 || nPageSize <= 0) return UndoBudgetFor(~0ULL);
    return UndoBudgetFor(static_cast<unsigned long long>(nPages) *
                         static_cast<unsigned long long>(nPageSize));
}

// Within an action every change of the journal is kept with what undoes it (see
// TakeBackAction), in room asked for before the change.
void CQuorvelView::RoomForJournalChange() {
    if (!m_bInAction || m_journalChanges.size() < m_journalChanges.capacity()) return;
    m_journalChanges.reserve(std::max<size_t>(8, 2 * m_journalChanges.capacity()));
}

void CQuorvelView::ClearUndo() {
    RoomForJournalChange();
    if (m_bInAction) {
        JournalChange change(JournalChange::Kind::Cleared);
        change.cleared = std::move(m_undoList);
        m_undoList.clear();
        m_journalChanges.push_back(std::move(change));
    } else {
        m_undoList.clear();
    }
    m_nUndoHead = 0;
    m_nUndoBytes = 0;
    m_nRedoDepth = 0;
}

void CQuorvelView::DiscardRedo() {
    for (; m_nRedoDepth > 0; --m_nRedoDepth) {
        RoomForJournalChange();
        m_nUndoBytes -= UndoRecordCost(m_undoList.back());
        if (m_bInAction) {
            JournalChange change(JournalChange::Kind::Popped);
            change.record = std::move(m_undoList.back());
            m_journalChanges.push_back(std::move(change));
        }
        m_undoList.pop_back();
    }
}

UndoRecord& CQuorvelView::PushUndoRecord() {
    DiscardRedo();
    RoomForJournalChange();
    UndoRecord& record = m_undoList.emplace_back();
    if (m_bInAction) m_journalChanges.emplace_back(JournalChange::Kind::Pushed);
    m_nUndoBytes += UndoRecordCost(record);
    return record;
}

void CQuorvelView::ExtendUndoText(UndoRecord& record, char ch) {
    RoomForJournalChange();
    const size_t nOldSize = record.m_strText.size();
    record.m_strText += ch;
    m_nUndoBytes += 1;
    if (m_bInAction) {
        JournalChange change(JournalChange::Kind::Extended);
        change.nExtended = static_cast<size_t>(&record - m_undoList.data());
        change.nOldSize = nOldSize;
        m_journalChanges.push_back(std::move(change));
    }
}

void CQuorvelView::RecordTyped(int ch, bool bChained) {
    DiscardRedo();
    const UndoCode nCode = ch == 0x20 ? UndoCode::Spaces : UndoCode::Typed;
    if (!m_undoList.empty()) {
        UndoRecord& last = m_undoList.back();
        if (last.m_nCode == nCode &&
            last.m_nCol + static_cast<int>(last.m_strText.size()) == m_nCol &&
            last.m_nLine == m_nLine) {
            ExtendUndoText(last, static_cast<char>(ch));
            return;
        }
    }
    AddUndoRecord(nCode, ch, bChained);
}

void CQuorvelView::AddUndoRecord(UndoCode nCode, int ch, bool bChained) {
    UndoRecord& record = PushUndoRecord();
    record.m_nCode = nCode;
    record.m_nCol = m_nCol;
    record.m_nLine = m_nLine;
    record.m_bChained = bChained;
    if (ch >= 0) record.m_strText = CString(1, static_cast<char>(ch));
    m_nUndoBytes += record.m_strText.size();
}

void CQuorvelView::AppendUndoChar(int ch) {
    if (!m_undoList.empty()) ExtendUndoText(m_undoList.back(), static_cast<char>(ch));
}

void CQuorvelView::RecordDeletedSelection(std::shared_ptr<const CString> gathered) {
    UndoRecord& record = PushUndoRecord();
    record.m_nCode = UndoCode::Selection;
    // The whole selection, zero bytes included, so that undoing brings back every byte.
    record.m_pBlock =
        gathered ? std::move(gathered) : std::make_shared<const CString>(CopySelectionToBuffer());
    m_nUndoBytes += record.Text().size();
    record.m_nCol = m_selStart.nCol;
    record.m_nLine = m_selStart.nLine;
    record.m_nEndCol = m_selEnd.nCol;
    record.m_nEndLine = m_selEnd.nLine;
    record.m_bCaretAtStart = m_bCaretAtStart;
    record.m_bChained = false;
}

void CQuorvelView::RecordInsertedText(std::shared_ptr<const CString> block, int nStartCol,
                                      int nStartLine, int nEndCol, int nEndLine, bool bChained) {
    UndoRecord& record = PushUndoRecord();
    record.m_nCode = UndoCode::Insertion;
    record.m_pBlock = std::move(block);
    m_nUndoBytes += record.Text().size();
    record.m_nCol = nStartCol;
    record.m_nLine = nStartLine;
    record.m_nEndCol = nEndCol;
    record.m_nEndLine = nEndLine;
    record.m_bChained = bChained;
}

void CQuorvelView::KeepUndoWithinBudget() noexcept {
    // Records that were undone are the newest; they stay until the next edit discards them.
    if (m_nRedoDepth > 0) return;
    // The newest action is its last record, with the deleted selection it is chained to.
    const size_t nNewest = !m_undoList.empty() && m_undoList.back().m_bChained ? 2 : 1;
    while (m_nUndoBytes > m_nUndoBudget && m_undoList.size() - m_nUndoHead > nNewest) {
        // An action goes whole: the oldest record, and the record chained to it.
        do {
            UndoRecord& oldest = m_undoList[m_nUndoHead++];
            m_nUndoBytes -= UndoRecordCost(oldest);
            CString().swap(oldest.m_strText);
            oldest.m_pBlock.reset();
        } while (m_nUndoHead < m_undoList.size() && m_undoList[m_nUndoHead].m_bChained);
    }
    // The room of the records gone is given back once they are half the journal, so that each
    // record costs its move only once on average.
    if (m_nUndoHead > 0 && m_nUndoHead >= m_undoList.size() / 2) {
        m_undoList.erase(m_undoList.begin(),
                         m_undoList.begin() + static_cast<std::ptrdiff_t>(m_nUndoHead));
        m_nUndoHead = 0;
    }
}

void CQuorvelView::OnEditUndo() {
    if (UndoCount() <= 0) return;
    m_bExtentChanged = true;
    // A chained record is always right after the deleted selection of the same action.
    if (UndoStep() && UndoCount() > 0) UndoStep();
}

void CQuorvelView::OnEditRedo() {
    if (m_nRedoDepth <= 0) return;
    m_bExtentChanged = true;
    if (RedoStep() && m_nRedoDepth > 0) RedoStep();
}

bool CQuorvelView::UndoStep() {
    ShowCursorNow(IDC_WAIT);
    const int nCount = static_cast<int>(m_undoList.size());
    // Replaying records nothing, so the journal does not grow under r.
    const UndoRecord& r = m_undoList[static_cast<size_t>(nCount - 1 - m_nRedoDepth)];
    m_nRedoDepth += 1;
    const int nLength = static_cast<int>(r.m_strText.size());
    switch (r.m_nCode) {
        case UndoCode::Typed:
        case UndoCode::Spaces:
        case UndoCode::Tab:
            DeleteRange(r.m_nCol, r.m_nLine, r.m_nCol + nLength, r.m_nLine);
            break;
        case UndoCode::Break:
            DeleteRange(r.m_nCol, r.m_nLine, 0, r.m_nLine + 1);
            break;
        case UndoCode::Backspace:
        case UndoCode::Delete:
            m_bHasSel = false;
            m_nCol = r.m_nCol;
            m_nLine = r.m_nLine;
            LoadLine(m_nLine);
            if (IsJoinMark(r)) {
                SplitLine();
                if (r.m_nCode == UndoCode::Delete) {
                    // Delete joined at the end of the upper line: the caret goes back there.
                    m_nLine -= 1;
                    LoadLine(m_nLine);
                    m_nCol = static_cast<int>(m_curLine.size());
                    RefreshView(RepaintScope::All, SelectionRule::Follow);
                }
            } else {
                // Backspace took the byte before the caret, Delete the byte at it.
                const int nAt = r.m_nCode == UndoCode::Backspace ? r.m_nCol - 1 : r.m_nCol;
                m_curLine.insert(static_cast<size_t>(nAt), r.m_strText);
                StoreLine(m_nLine);
                RefreshView(RepaintScope::All, SelectionRule::Follow);
            }
            break;
        case UndoCode::Selection: {
            m_bHasSel = false;
            m_nCol = r.m_nCol;
            m_nLine = r.m_nLine;
            // Back exactly as it was deleted: split only where the lines were joined, the lines
            // between the first and the last made slices of the record's text.
            const std::shared_ptr<const CString> block = r.m_pBlock;
            m_lines.KeepSharedText(block);
            CrLfPieces pieces(*block);
            InsertPieces(
                [&pieces](std::string_view& piece) { return pieces.Next(piece); },
                PieceBytes::Shared, nullptr, UndoRecording::Skip,
                r.m_bCaretAtStart ? InsertSelection::CaretAtStart : InsertSelection::CaretAtEnd);
            break;
        }
        case UndoCode::Insertion:
            DeleteRange(r.m_nCol, r.m_nLine, r.m_nEndCol, r.m_nEndLine);
            break;
    }
    CollapseStaleSelection();
    m_bModified = true;
    ShowCursorNow(IDC_IBEAM);
    return r.m_bChained;
}

bool CQuorvelView::RedoStep() {
    bool bPartner = false;
    ShowCursorNow(IDC_WAIT);
    const int nCount = static_cast<int>(m_undoList.size());
    // Replaying records nothing, so the journal does not grow under r.
    const UndoRecord& r = m_undoList[static_cast<size_t>(nCount - m_nRedoDepth)];
    m_nRedoDepth -= 1;
    m_bHasSel = false;
    m_nCol = r.m_nCol;
    m_nLine = r.m_nLine;
    switch (r.m_nCode) {
        case UndoCode::Typed:
        case UndoCode::Spaces:
        case UndoCode::Tab: {
            // Typed bytes go back in as they were typed, whatever their value.
            bool bGiven = false;
            InsertPieces(
                [&r, &bGiven](std::string_view& piece) {
                    if (bGiven) return false;
                    piece = r.m_strText;
                    bGiven = true;
                    return true;
                },
                PieceBytes::Copied, nullptr, UndoRecording::Skip, InsertSelection::None);
            break;
        }
        case UndoCode::Insertion:
            InsertBlock(r.m_pBlock, UndoRecording::Skip, InsertSelection::None);
            break;
        case UndoCode::Break:
            LoadLine(m_nLine);
            SplitLine();
            break;
        case UndoCode::Backspace:
        case UndoCode::Delete:
            LoadLine(m_nLine);
            if (IsJoinMark(r)) {
                JoinNextLine();
            } else {
                if (r.m_nCode == UndoCode::Backspace) m_nCol -= 1;
                m_curLine.erase(static_cast<size_t>(m_nCol), 1);
                StoreLine(m_nLine);
            }
            RefreshView(RepaintScope::All, SelectionRule::Follow);
            break;
        case UndoCode::Selection:
            DeleteRange(r.m_nCol, r.m_nLine, r.m_nEndCol, r.m_nEndLine);
            // The action's second record follows its deleted selection.
            if (m_nRedoDepth > 0) {
                bPartner = m_undoList[static_cast<size_t>(nCount - m_nRedoDepth)].m_bChained;
            }
            break;
    }
    CollapseStaleSelection();
    m_bModified = true;
    ShowCursorNow(IDC_IBEAM);
    return bPartner;
}

void CQuorvelView::CollapseStaleSelection() {
    // A step that cleared the selection and then split a line refreshes without a selection
    // update; the ends must not stay where the old selection was, or a Shift move would extend
    // from there.
    if (m_bHasSel) return;
    m_selStart = m_selEnd = TextPos{m_nCol, m_nLine};
    m_bCaretAtStart = true;
}

void CQuorvelView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(UndoCount() > 0);
}

void CQuorvelView::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nRedoDepth != 0);
}
