// CStringList: node ownership, insertion, removal, and the nearest-node index walk.
#include "platform/string_list.h"

#include <cstdlib>
#include <utility>

// Keeps a doubly linked list of strings that owns its nodes; a POSITION points to a node.
// FindIndex leaves a hint, the last node found with its index, so that lookups of nearby indexes
// take few steps. Insertion and removal correct the hint or drop it, since a wrong index would
// make later lookups return the wrong node. Moving hands over nodes and hint and leaves the source
// empty.
CStringList::CStringList(CStringList&& other) noexcept
    : m_pHead(std::exchange(other.m_pHead, nullptr)),
      m_pTail(std::exchange(other.m_pTail, nullptr)),
      m_nCount(std::exchange(other.m_nCount, 0)),
      m_pHint(std::exchange(other.m_pHint, nullptr)),
      m_nHintIndex(std::exchange(other.m_nHintIndex, 0)) {}

CStringList& CStringList::operator=(CStringList&& other) noexcept {
    if (this != &other) {
        // Frees the nodes held so far; on self-assignment this would delete the very nodes to be
        // taken, hence the check above.
        RemoveAll();
        m_pHead = std::exchange(other.m_pHead, nullptr);
        m_pTail = std::exchange(other.m_pTail, nullptr);
        m_nCount = std::exchange(other.m_nCount, 0);
        m_pHint = std::exchange(other.m_pHint, nullptr);
        m_nHintIndex = std::exchange(other.m_nHintIndex, 0);
    }
    return *this;
}

CStringList::~CStringList() {
    RemoveAll();
}

// Appending shifts no existing index, so the hint stays as it is.
POSITION CStringList::AddTail(CString text) {
    // The list owns its nodes: they are deleted in RemoveAt and RemoveAll.
    auto* node = new CStringListNode(std::move(text));
    node->prev = m_pTail;
    if (m_pTail) {
        m_pTail->next = node;
    } else {
        m_pHead = node;
    }
    m_pTail = node;
    ++m_nCount;
    return node;
}

// pos must be a node of this list; null works only when the list is empty, where it equals
// m_pTail.
POSITION CStringList::InsertAfter(POSITION pos, CString text) {
    if (pos == m_pTail) return AddTail(std::move(text));
    auto* node = new CStringListNode(std::move(text));
    node->prev = pos;
    node->next = pos->next;
    pos->next->prev = node;
    pos->next = node;
    ++m_nCount;
    // The hint keeps its index when the insertion is after it; it moves down one place when the
    // insertion is right before it; anywhere else its index is unknown.
    if (m_pHint && m_pHint != pos) {
        // With the hint at index 4, an insertion after index 3 makes it 5.
        if (m_pHint == node->next) {
            ++m_nHintIndex;
        } else {
            ForgetHint();
        }
    }
    return node;
}

void CStringList::RemoveAt(POSITION pos) {
    // The hint is settled first, while pos and its neighbours are still linked.
    if (m_pHint) {
        if (pos == m_pHint) {
            if (pos->prev) {
                m_pHint = pos->prev;
                --m_nHintIndex;
            } else {
                m_pHint = pos->next;  // the next node takes index 0
            }
        } else if (pos == m_pHint->prev) {
            --m_nHintIndex;
        } else if (pos != m_pHint->next) {
            ForgetHint();
        }
    }
    if (pos->prev) {
        pos->prev->next = pos->next;
    } else {
        m_pHead = pos->next;
    }
    if (pos->next) {
        pos->next->prev = pos->prev;
    } else {
        m_pTail = pos->prev;
    }
    --m_nCount;
    delete pos;
}

void CStringList::RemoveAll() {
    CStringListNode* node = m_pHead;
    while (node) {
        CStringListNode* next = node->next;
        delete node;
        node = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    ForgetHint();
}

POSITION CStringList::FindIndex(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CStringListNode* node = m_pHead;
    int at = 0;
    // Starts from the nearer end; on a tie, from the head.
    if (m_nCount - 1 - nIndex < nIndex) {
        node = m_pTail;
        at = m_nCount - 1;
    }
    // With 10 nodes and index 7, the tail is 2 steps away; a hint at 6 is 1 step away and wins.
    if (m_pHint && std::abs(nIndex - m_nHintIndex) < std::abs(nIndex - at)) {
        node = m_pHint;
        at = m_nHintIndex;
    }
    for (; at < nIndex; ++at)
        node = node->next;
    for (; at > nIndex; --at)
        node = node->prev;
    m_pHint = node;
    m_nHintIndex = nIndex;
    return node;
}
