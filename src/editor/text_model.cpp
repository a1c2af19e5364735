// The view's text model: construction, line access, editing primitives, line splits and joins.
#include <new>
#include <utility>

#include "dialogs/find_dlg.h"
#include "dialogs/help_dlg.h"
#include "editor/quorvel_view.h"
#include "resources/menus.h"
#include "resources/resource_ids.h"

CQuorvelView::CQuorvelView() : m_rows(kScreenRows) {
    CreateViewFont();
    m_nCaretWidth = 2;
    m_nCaretHeight = m_nLineHeight;
    m_lines.AddTail(CString());
    LoadLine(1);
    m_selStart = m_selEnd = TextPos{m_nCol, m_nLine};
    m_bCaretAtStart = true;
    MarkRows(0);
    m_menuContext.LoadMenu(IDR_CONTEXT_MENU, ContextMenu());
    ClearUndo();
    WidthCacheReset();
}

CQuorvelView::~CQuorvelView() {
    // The desktop must not ask a view that is gone for its selection.
    if (m_bSelectionOffered && GetHost()) Platform().Clipboard().OfferSelection(nullptr);
}

POSITION CQuorvelView::FindLine(int n) {
    m_posCur = m_lines.FindIndex(n <= 1 ? 0 : n - 1);
    return m_posCur;
}

void CQuorvelView::LoadLine(int n) {
    const POSITION pos = FindLine(n);
    const std::string_view text = CStringList::GetAt(pos);
    // A long line as read from the file is shown from the file's bytes until it is edited, so it
    // is not held twice.
    if (text.size() >= kIndexedLineBytes && m_lines.IsKeptSlice(pos)) {
        m_curLine.View(text);
        m_bViewedInAction = m_lines.IsKeepingChanges();
    } else {
        m_curLine.assign(text);
    }
    m_posWorking = m_posCur;
    m_nWorkingChanges = m_lines.ChangeCount();
}

bool HasTooLongLine(const CStringList& lines) {
    for (POSITION pos = lines.GetHeadPosition(); pos; pos = CStringList::Next(pos)) {
        if (CStringList::GetAt(pos).size() > kMostLineBytes) return true;
    }
    return false;
}

void CQuorvelView::StoreLine(int n) {
    // An edit that would make a line longer than the columns reach is taken back as one that ran
    // out of memory is.
    if (m_curLine.size() > kMostLineBytes) throw std::bad_alloc();
    const unsigned long long nBefore = m_lines.ChangeCount();
    m_lines.SetAt(FindLine(n), m_curLine);
    LineIndexesStored(m_posCur, nBefore);
    m_posWorking = m_posCur;
    m_nWorkingChanges = m_lines.ChangeCount();
    WidthCacheRemove(m_posCur);
    WidthCacheUpdate(m_posCur, m_curLine);
}

void CQuorvelView::ResetText(CStringList* pLines) {
    // The old lines' bytes may go now.
    if (m_curLine.IsViewed()) m_curLine.Drop();
    m_lines.RemoveAll();
    m_indexedLines.clear();
    if (pLines && !pLines->IsEmpty()) {
        m_lines = std::move(*pLines);
    } else {
        m_lines.AddTail(CString());
    }
    m_nCol = 0;
    m_nLine = 1;
    m_nScrollX = 0;
    m_nTopLine = 0;
    LoadLine(1);
    m_selStart = m_selEnd = TextPos{0, 1};
    m_bHasSel = false;
    MarkRows(0);
    m_bModified = false;
    m_bExtentChanged = true;
}

void CQuorvelView::InsertTypedChar(UINT ch, bool bChained) {
    RecordTyped(static_cast<int>(ch & 0xFF), bChained);
    m_curLine.insert(static_cast<size_t>(m_nCol), 1, static_cast<char>(ch & 0xFF));
    WorkingCopyEdited(static_cast<size_t>(m_nCol), {}, 1);
    m_nCol += 1;
    FinishEdit();
}

void CQuorvelView::InsertTab(bool bChained) {
    AddUndoRecord(UndoCode::Tab, 0x20, bChained);
    for (int i = 0; i < 3; ++i)
        AppendUndoChar(0x20);
    // No tab stops: a Tab is always exactly four spaces.
    m_curLine.insert(static_cast<size_t>(m_nCol), "    ");
    WorkingCopyEdited(static_cast<size_t>(m_nCol), {}, 4);
    m_nCol += 4;
    FinishEdit();
}

void CQuorvelView::BackspaceChar() {
    if (m_nCol > 0) {
        AddUndoRecord(UndoCode::Backspace, static_cast<unsigned char>(m_curLine[m_nCol - 1]),
                      false);
        const char removed = m_curLine[static_cast<size_t>(m_nCol - 1)];
        m_curLine.erase(static_cast<size_t>(m_nCol - 1), 1);
        WorkingCopyEdited(static_cast<size_t>(m_nCol - 1), std::string_view(&removed, 1), 0);
        m_nCol -= 1;
        FinishEdit();
    } else if (JoinPrevLine()) {
        AddUndoRecord(UndoCode::Backspace, -1, false);
        FinishEdit();
    }
}

void CQuorvelView::DeleteChar() {
    if (m_nCol < static_cast<int>(m_curLine.size())) {
        AddUndoRecord(UndoCode::Delete, static_cast<unsigned char>(m_curLine[m_nCol]), false);
        const char removed = m_curLine[static_cast<size_t>(m_nCol)];
        m_curLine.erase(static_cast<size_t>(m_nCol), 1);
        WorkingCopyEdited(static_cast<size_t>(m_nCol), std::string_view(&removed, 1), 0);
        FinishEdit();
    } else if (JoinNextLine()) {
        AddUndoRecord(UndoCode::Delete, -1, false);
        FinishEdit();
    }
}

void CQuorvelView::BreakLine(bool bChained) {
    AddUndoRecord(UndoCode::Break, 0x20, bChained);
    SplitLine();
    FinishEdit();
}

void CQuorvelView::FinishEdit() {
    m_bExtentChanged = true;
    StoreLine(m_nLine);
    // Shift may be held only to type capitals: the edit must collapse the selection, not extend it.
    RefreshView(RepaintScope::All, SelectionRule::Collapse);
}

void CQuorvelView::SplitLine() {
    CString tail = m_curLine.substr(static_cast<size_t>(m_nCol));
    m_curLine.resize(static_cast<size_t>(m_nCol));
    StoreLine(m_nLine);
    const POSITION posNew = m_lines.InsertAfter(m_posCur, tail);
    WidthCacheUpdate(posNew, tail);
    m_nCol = 0;
    m_nLine += 1;
    LoadLine(m_nLine);
    RefreshView(RepaintScope::All, SelectionRule::Keep);
}

bool CQuorvelView::JoinNextLine() {
    if (m_nLine >= m_lines.GetCount()) return false;
    CString head(m_curLine.Text());
    LoadLine(m_nLine + 1);
    head.append(m_curLine.Text());
    m_curLine.assign(head);
    StoreLine(m_nLine);
    const POSITION posNext = FindLine(m_nLine + 1);
    m_lines.RemoveAt(posNext);
    // The removed node serves only as an identity here.
    WidthCacheRemove(posNext);
    return true;
}

bool CQuorvelView::JoinPrevLine() {
    if (m_nLine <= 1) return false;
    m_nLine -= 1;
    LoadLine(m_nLine);
    m_nCol = static_cast<int>(m_curLine.size());
    JoinNextLine();
    return true;
}
