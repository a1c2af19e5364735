// CStringList: a doubly linked list of strings whose node handles stay valid while the node lives.
#pragma once

#include "platform/types.h"

class CStringList;

// One node. Its handle (POSITION) identifies a line for as long as the node is in the list.
class CStringListNode {
  private:
    friend class CStringList;
    explicit CStringListNode(CString s) : text(std::move(s)) {}
    CStringListNode* prev = nullptr;
    CStringListNode* next = nullptr;
    CString text;
};

using POSITION = CStringListNode*;

class CStringList {
  public:
    CStringList() = default;
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    CStringList(CStringList&& other) noexcept;
    CStringList& operator=(CStringList&& other) noexcept;
    ~CStringList();

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    static POSITION Next(POSITION pos) { return pos->next; }
    static POSITION Prev(POSITION pos) { return pos->prev; }

    static CString& GetAt(POSITION pos) { return pos->text; }
    // The string at pos; pos moves on to the next node (null after the tail).
    static CString& GetNext(POSITION& pos) {
        CString& s = pos->text;
        pos = pos->next;
        return s;
    }

    POSITION AddTail(CString text);
    POSITION InsertAfter(POSITION pos, CString text);
    void RemoveAt(POSITION pos);
    void RemoveAll();

    // The node at a 0-based index, or null when out of range. The walk starts from whichever
    // known node is nearest: the head, the tail or the node this call reached last, so that
    // reaching the same or a neighbouring line again costs nothing however long the list is.
    POSITION FindIndex(int nIndex);

  private:
    void ForgetHint() { m_pHint = nullptr; }

    CStringListNode* m_pHead = nullptr;
    CStringListNode* m_pTail = nullptr;
    int m_nCount = 0;
    // The node last reached by FindIndex and its index, while both are known to be right.
    CStringListNode* m_pHint = nullptr;
    int m_nHintIndex = 0;
};
