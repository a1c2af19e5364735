// CStringList: node blocks, line bytes, insertion, removal, and the nearest-node index walk.
#include "base/string_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// An owned line lives in a heap block that starts with its capacity, so that setting the line
// again (a keystroke on it) mostly reuses the block.
constexpr size_t kHeader = sizeof(size_t);

size_t CapacityOf(const char* data) {
    size_t capacity = 0;
    std::memcpy(&capacity, data - kHeader, kHeader);
    return capacity;
}

char* AllocateLine(size_t capacity) {
    char* block = static_cast<char*>(std::malloc(kHeader + capacity));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &capacity, kHeader);
    return block + kHeader;
}

constexpr size_t kFirstBlock = 16;
constexpr size_t kLargestBlock = 1 << 16;  // 2 MB

}  // namespace

CStringList::CStringList(CStringList&& other) noexcept {
    *this = std::move(other);
}

CStringList& CStringList::operator=(CStringList&& other) noexcept {
    if (this != &other) {
        RemoveAll();
        m_pHead = std::exchange(other.m_pHead, nullptr);
        m_pTail = std::exchange(other.m_pTail, nullptr);
        m_nCount = std::exchange(other.m_nCount, 0);
        m_pHint = std::exchange(other.m_pHint, nullptr);
        m_nHintIndex = std::exchange(other.m_nHintIndex, 0);
        m_nodeBlocks = std::move(other.m_nodeBlocks);
        other.m_nodeBlocks.clear();
        m_nBlockSize = std::exchange(other.m_nBlockSize, 0);
        m_nBlockUsed = std::exchange(other.m_nBlockUsed, 0);
        m_pFree = std::exchange(other.m_pFree, nullptr);
        m_keptBytes = std::move(other.m_keptBytes);
        other.m_keptBytes.clear();
    }
    return *this;
}

CStringList::~CStringList() {
    RemoveAll();
}

void CStringList::FreeBytes(CStringListNode* node) {
    if (node->OwnsBytes()) std::free(const_cast<char*>(node->data) - kHeader);
    node->data = nullptr;
    node->sizeAndOwned = 0;
}

CStringListNode* CStringList::NewNode() {
    CStringListNode* node = m_pFree;
    if (node) {
        m_pFree = node->next;
    } else {
        if (m_nBlockUsed == m_nBlockSize) {
            // Blocks double up to a limit: few allocations for a big file, little waste for a
            // small one (the untouched end of the last block costs no memory pages).
            m_nBlockSize =
                m_nodeBlocks.empty() ? kFirstBlock : std::min(2 * m_nBlockSize, kLargestBlock);
            m_nodeBlocks.emplace_back(new CStringListNode[m_nBlockSize]);
            m_nBlockUsed = 0;
        }
        node = &m_nodeBlocks.back()[m_nBlockUsed++];
    }
    node->prev = node->next = nullptr;
    node->data = nullptr;
    node->sizeAndOwned = 0;
    return node;
}

void CStringList::SetAt(POSITION pos, std::string_view text) {
    const size_t n = text.size();
    if (n == 0) {
        FreeBytes(pos);
        return;
    }
    if (pos->OwnsBytes() && CapacityOf(pos->data) >= n) {
        std::memmove(const_cast<char*>(pos->data), text.data(), n);
    } else {
        // Room to grow by half again, so typing at a line's end rarely moves it.
        char* data = AllocateLine(n + n / 2);
        std::memcpy(data, text.data(), n);
        FreeBytes(pos);
        pos->data = data;
    }
    pos->sizeAndOwned = n | CStringListNode::kOwned;
}

void CStringList::LinkAtTail(CStringListNode* node) {
    node->prev = m_pTail;
    node->next = nullptr;
    if (m_pTail) {
        m_pTail->next = node;
    } else {
        m_pHead = node;
    }
    m_pTail = node;
    ++m_nCount;
}

POSITION CStringList::AddTail(std::string_view text) {
    CStringListNode* node = NewNode();
    if (!text.empty()) {
        char* data = AllocateLine(text.size());
        std::memcpy(data, text.data(), text.size());
        node->data = data;
        node->sizeAndOwned = text.size() | CStringListNode::kOwned;
    }
    LinkAtTail(node);
    return node;
}

const char* CStringList::KeepBytes(ByteBuffer bytes) {
    m_keptBytes.push_back(std::move(bytes));
    return m_keptBytes.back().data();
}

POSITION CStringList::AddTailSlice(const char* data, size_t n) {
    CStringListNode* node = NewNode();
    if (n > 0) {
        node->data = data;
        node->sizeAndOwned = n;
    }
    LinkAtTail(node);
    return node;
}

void CStringList::AppendAll(CStringList&& other) {
    if (&other == this || other.IsEmpty()) return;
    if (m_pTail) {
        m_pTail->next = other.m_pHead;
        other.m_pHead->prev = m_pTail;
    } else {
        m_pHead = other.m_pHead;
    }
    m_pTail = other.m_pTail;
    m_nCount += other.m_nCount;
    // The other list's blocks hold the moved nodes and join this list's, before the block new
    // nodes are taken from (or as those blocks, when this list has none yet).
    if (m_nodeBlocks.empty()) {
        m_nodeBlocks = std::move(other.m_nodeBlocks);
        m_nBlockSize = other.m_nBlockSize;
        m_nBlockUsed = other.m_nBlockUsed;
    } else {
        for (auto& block : other.m_nodeBlocks)
            m_nodeBlocks.insert(m_nodeBlocks.end() - 1, std::move(block));
    }
    while (other.m_pFree) {
        CStringListNode* node = other.m_pFree;
        other.m_pFree = node->next;
        node->next = m_pFree;
        m_pFree = node;
    }
    for (auto& bytes : other.m_keptBytes)
        m_keptBytes.push_back(std::move(bytes));
    // Emptied without freeing what moved.
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nCount = 0;
    other.ForgetHint();
    other.m_nodeBlocks.clear();
    other.m_nBlockSize = other.m_nBlockUsed = 0;
    other.m_keptBytes.clear();
}

POSITION CStringList::InsertAfter(POSITION pos, std::string_view text) {
    if (pos == m_pTail) return AddTail(text);
    CStringListNode* node = NewNode();
    if (!text.empty()) SetAt(node, text);
    node->prev = pos;
    node->next = pos->next;
    pos->next->prev = node;
    pos->next = node;
    ++m_nCount;
    // The hint keeps its index when the insertion is after it; it moves down one place when the
    // insertion is right before it; anywhere else its index is unknown.
    if (m_pHint && m_pHint != pos) {
        if (m_pHint == node->next) {
            ++m_nHintIndex;
        } else {
            ForgetHint();
        }
    }
    return node;
}

void CStringList::RemoveAt(POSITION pos) {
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
    FreeBytes(pos);
    pos->next = m_pFree;
    m_pFree = pos;
}

void CStringList::RemoveAll() {
    for (CStringListNode* node = m_pHead; node; node = node->next) {
        if (node->OwnsBytes()) std::free(const_cast<char*>(node->data) - kHeader);
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    ForgetHint();
    m_nodeBlocks.clear();
    m_nBlockSize = m_nBlockUsed = 0;
    m_pFree = nullptr;
    m_keptBytes.clear();
}

POSITION CStringList::FindIndex(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CStringListNode* node = m_pHead;
    int at = 0;
    if (m_nCount - 1 - nIndex < nIndex) {
        node = m_pTail;
        at = m_nCount - 1;
    }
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
