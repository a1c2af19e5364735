// The undo journal's entry points. Recording is not built yet: only clearing the journal is real.
#include "editor/quorvel_view.h"

void CQuorvelView::ClearUndo() {
    m_undoList.clear();
    m_nRedoDepth = 0;
}

void CQuorvelView::DiscardRedo() {
    for (; m_nRedoDepth > 0; --m_nRedoDepth) m_undoList.pop_back();
}

void CQuorvelView::RecordTyped(int, bool) {}

void CQuorvelView::AddUndoRecord(int, int, bool) {}

void CQuorvelView::AppendUndoChar(int) {}

void CQuorvelView::RecordDeletedSelection() {}
