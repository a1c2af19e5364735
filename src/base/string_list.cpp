// CStringList: node blocks, line bytes, insertion, removal, the nearest-node index walk, and
// changes kept to be taken back.
#include "base/string_list.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace {

// The failures a test asked for: whether any are waiting (read on every allocation, so kept
// apart), and the counts, which the threads that split a big text share.
std::atomic<bool> g_bFailuresInjected{false};
std::mutex g_failureMutex;
int g_nPassBeforeFailure = 0;
int g_nFailuresLeft = 0;

void FailIfInjected() {
    if (!g_bFailuresInjected.load(std::memory_order_relaxed)) return;
    const std::lock_guard<std::mutex> lock(g_failureMutex);
    if (g_nPassBeforeFailure > 0) {
        --g_nPassBeforeFailure;
        return;
    }
    if (g_nFailuresLeft == 0) return;
    if (--g_nFailuresLeft == 0) g_bFailuresInjected = false;
    throw std::bad_alloc();
}

// An owned line lives in a heap block that starts with its capacity, so that setting the line
// again (a keystroke on it) mostly reuses the block.
constexpr size_t kHeader = sizeof(size_t);

size_t CapacityOf(const char* data) {
    size_t capacity = 0;
    std::memcpy(&capacity, data - kHeader, kHeader);
    return capacity;
}

char* AllocateLine(size_t capacity) {
    FailIfInjected();
    char* block = static_cast<char*>(std::malloc(kHeader + capacity));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &capacity, kHeader);
    return block + kHeader;
}

constexpr size_t kFirstBlock = 16;
constexpr size_t kLargestBlock = 1 << 16;  // 2 MB
constexpr size_t kHugePage = size_t{2} << 20;
static_assert(kLargestBlock * sizeof(CStringListNode) == kHugePage);

// A block of nodes; the largest ones each fill one huge page where the system gives them on
// request, so that a big text's nodes take a few page table entries instead of 512 each: the
// copy of the process that writes a draft is then quick to make.
CStringListNode* AllocateNodeBlock(size_t nNodes) {
    FailIfInjected();
    const size_t nBytes = nNodes * sizeof(CStringListNode);
    void* block = nBytes == kHugePage ? std::aligned_alloc(kHugePage, nBytes) : std::malloc(nBytes);
    if (!block) throw std::bad_alloc();
    if (nBytes == kHugePage) ::madvise(block, nBytes, MADV_HUGEPAGE);
    return static_cast<CStringListNode*>(block);
}

}  // namespace

void CStringList::FreeNodeBlock::operator()(CStringListNode* block) const noexcept {
    std::free(block);
}

CStringList::CStringList(CStringList&& other) noexcept {
    TakeLinesFrom(other);
}

CStringList& CStringList::operator=(CStringList&& other) {
    if (this != &other) {
        RemoveAll();
        TakeLinesFrom(other);
    }
    return *this;
}

CStringList::~CStringList() {
    if (m_bKeepingChanges) CommitChanges();
    FreeAll();
}

void CStringList::TakeLinesFrom(CStringList& other) noexcept {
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
    m_sharedTexts = std::move(other.m_sharedTexts);
    other.m_sharedTexts.clear();
}

void CStringList::FreeAll() noexcept {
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
    m_sharedTexts.clear();
}

void CStringList::FreeBytes(CStringListNode* node) {
    if (node->OwnsBytes()) std::free(const_cast<char*>(node->data) - kHeader);
    node->data = nullptr;
    node->sizeAndOwned = 0;
}

void CStringList::FreeLineBytes(CStringListNode* node) {
    if (!node->OwnsBytes() && !m_sharedTexts.empty()) SliceGone(node->data, node->Text().size());
    FreeBytes(node);
}

bool CStringList::IsKeptSlice(POSITION pos) const {
    return !pos->OwnsBytes() && !SharedTextOf(pos->data, pos->Text().size());
}

CStringList::SharedText* CStringList::SharedTextOf(const char* data, size_t n) {
    return const_cast<SharedText*>(std::as_const(*this).SharedTextOf(data, n));
}

const CStringList::SharedText* CStringList::SharedTextOf(const char* data, size_t n) const {
    if (n == 0) return nullptr;
    for (auto shared = m_sharedTexts.rbegin(); shared != m_sharedTexts.rend(); ++shared) {
        const CString& text = *shared->text;
        if (data >= text.data() && data + n <= text.data() + text.size()) return &*shared;
    }
    return nullptr;
}

void CStringList::SliceGone(const char* data, size_t n) {
    SharedText* shared = SharedTextOf(data, n);
    if (!shared || shared->nSlices == 0) return;
    if (--shared->nSlices == 0 && !m_bKeepingChanges) LetGoOfUnusedTexts();
}

void CStringList::LetGoOfUnusedTexts() noexcept {
    m_sharedTexts.erase(
        std::remove_if(m_sharedTexts.begin(), m_sharedTexts.end(),
                       [](const SharedText& shared) { return shared.nSlices == 0; }),
        m_sharedTexts.end());
}

void CStringList::InjectAllocationFailures(int nPass, int nFail) {
    const std::lock_guard<std::mutex> lock(g_failureMutex);
    g_nPassBeforeFailure = std::max(0, nPass);
    g_nFailuresLeft = std::max(0, nFail);
    g_bFailuresInjected = g_nFailuresLeft > 0;
}

CStringListNode* CStringList::NewNode() {
    CStringListNode* node = m_pFree;
    if (node) {
        m_pFree = node->next;
    } else {
        if (m_nBlockUsed == m_nBlockSize) {
            // Blocks double up to a limit: few allocations for a big file, little waste for a
            // small one (the untouched end of the last block costs no memory pages). Nothing
            // changes before the new block is held.
            const size_t nSize =
                m_nodeBlocks.empty() ? kFirstBlock : std::min(2 * m_nBlockSize, kLargestBlock);
            NodeBlock block(AllocateNodeBlock(nSize));
            m_nodeBlocks.push_back(std::move(block));
            m_nBlockSize = nSize;
            m_nBlockUsed = 0;
        }
        node = &m_nodeBlocks.back()[m_nBlockUsed++];
    }
    node->prev = node->next = nullptr;
    node->data = nullptr;
    node->sizeAndOwned = 0;
    return node;
}

void CStringList::ReleaseNode(CStringListNode* node) {
    FreeLineBytes(node);
    node->next = m_pFree;
    m_pFree = node;
}

void CStringList::RoomForChange() {
    if (!m_bKeepingChanges || m_changes.size() < m_changes.capacity()) return;
    FailIfInjected();
    m_changes.reserve(std::max<size_t>(16, 2 * m_changes.capacity()));
}

void CStringList::SetAt(POSITION pos, std::string_view text) {
    ++m_nChanges;
    const size_t n = text.size();
    if (m_bKeepingChanges) {
        // The old bytes stay as they are, for a rollback, and the line gets new ones.
        RoomForChange();
        char* data = nullptr;
        if (n > 0) {
            data = AllocateLine(n + n / 2);
            std::memcpy(data, text.data(), n);
        }
        Change change(Change::Kind::Set);
        change.node = pos;
        change.data = pos->data;
        change.sizeAndOwned = pos->sizeAndOwned;
        m_changes.push_back(std::move(change));
        pos->data = data;
        pos->sizeAndOwned = n > 0 ? n | CStringListNode::kOwned : 0;
        return;
    }
    if (n == 0) {
        FreeLineBytes(pos);
        return;
    }
    if (pos->OwnsBytes() && CapacityOf(pos->data) >= n) {
        std::memmove(const_cast<char*>(pos->data), text.data(), n);
    } else {
        // Room to grow by half again, so typing at a line's end rarely moves it.
        char* data = AllocateLine(n + n / 2);
        std::memcpy(data, text.data(), n);
        FreeLineBytes(pos);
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

void CStringList::LinkAfter(CStringListNode* pos, CStringListNode* node) {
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
}

void CStringList::Unlink(CStringListNode* node) {
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        m_pHead = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        m_pTail = node->prev;
    }
    --m_nCount;
}

CStringListNode* CStringList::NewNodeWithText(std::string_view text, size_t capacity) {
    CStringListNode* node = NewNode();
    if (text.empty()) return node;
    char* data = nullptr;
    try {
        data = AllocateLine(capacity);
    } catch (const std::bad_alloc&) {
        ReleaseNode(node);
        throw;
    }
    std::memcpy(data, text.data(), text.size());
    node->data = data;
    node->sizeAndOwned = text.size() | CStringListNode::kOwned;
    return node;
}

void CStringList::KeepInsertion(CStringListNode* node) {
    if (!m_bKeepingChanges) return;
    // A line inserted right after the last one inserted (as a pasted block's lines are) makes
    // one run of them.
    if (!m_changes.empty()) {
        Change& last = m_changes.back();
        if (last.kind == Change::Kind::Insert && node->prev == last.last) {
            last.last = node;
            ++last.count;
            return;
        }
    }
    Change change(Change::Kind::Insert);
    change.node = change.last = node;
    change.count = 1;
    m_changes.push_back(std::move(change));
}

POSITION CStringList::AddTail(std::string_view text) {
    ++m_nChanges;
    RoomForChange();
    CStringListNode* node = NewNodeWithText(text, text.size());
    LinkAtTail(node);
    KeepInsertion(node);
    return node;
}

const char* CStringList::KeepBytes(ByteBuffer bytes) {
    RoomForChange();
    m_keptBytes.push_back(std::move(bytes));
    if (m_bKeepingChanges) m_changes.emplace_back(Change::Kind::Keep);
    return m_keptBytes.back().data();
}

POSITION CStringList::AddTailSlice(const char* data, size_t n) {
    ++m_nChanges;
    RoomForChange();
    CStringListNode* node = NewNode();
    if (n > 0) {
        node->data = data;
        node->sizeAndOwned = n;
    }
    LinkAtTail(node);
    KeepInsertion(node);
    return node;
}

void CStringList::KeepSharedText(std::shared_ptr<const CString> text) {
    if (!m_bKeepingChanges) LetGoOfUnusedTexts();
    RoomForChange();
    m_sharedTexts.reserve(m_sharedTexts.size() + 1);
    m_sharedTexts.push_back(SharedText{std::move(text), 0});
    if (m_bKeepingChanges) m_changes.emplace_back(Change::Kind::Share);
}

POSITION CStringList::InsertSliceAfter(POSITION pos, const char* data, size_t n) {
    ++m_nChanges;
    SharedText* shared = SharedTextOf(data, n);
    RoomForChange();
    CStringListNode* node = NewNode();
    if (shared) {
        node->data = data;
        node->sizeAndOwned = n;
        ++shared->nSlices;
    }
    if (pos == m_pTail) {
        LinkAtTail(node);
    } else {
        LinkAfter(pos, node);
    }
    KeepInsertion(node);
    return node;
}

void CStringList::AppendAll(CStringList&& other) {
    ++m_nChanges;
    if (&other == this || other.IsEmpty()) return;
    // The only memory needed, asked for before anything moves.
    m_nodeBlocks.reserve(m_nodeBlocks.size() + other.m_nodeBlocks.size());
    m_keptBytes.reserve(m_keptBytes.size() + other.m_keptBytes.size());
    m_sharedTexts.reserve(m_sharedTexts.size() + other.m_sharedTexts.size());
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
    for (auto& shared : other.m_sharedTexts)
        m_sharedTexts.push_back(std::move(shared));
    // Emptied without freeing what moved.
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nCount = 0;
    other.ForgetHint();
    other.m_nodeBlocks.clear();
    other.m_nBlockSize = other.m_nBlockUsed = 0;
    other.m_keptBytes.clear();
    other.m_sharedTexts.clear();
}

POSITION CStringList::InsertAfter(POSITION pos, std::string_view text) {
    ++m_nChanges;
    if (pos == m_pTail) return AddTail(text);
    RoomForChange();
    // Room to grow by half again, as a line set anew gets, so typing at its end rarely moves it.
    CStringListNode* node = NewNodeWithText(text, text.size() + text.size() / 2);
    LinkAfter(pos, node);
    KeepInsertion(node);
    return node;
}

void CStringList::RemoveAt(POSITION pos) {
    ++m_nChanges;
    RoomForChange();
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
    Unlink(pos);
    if (!m_bKeepingChanges) {
        ReleaseNode(pos);
        return;
    }
    // Kept, bytes and links as they were: removing the line after the last one removed (as a
    // deleted selection removes its lines) makes one run of them.
    if (!m_changes.empty()) {
        Change& last = m_changes.back();
        if (last.kind == Change::Kind::Remove && last.prev == pos->prev && last.last->next == pos) {
            pos->prev = last.last;
            last.last = pos;
            ++last.count;
            return;
        }
    }
    Change change(Change::Kind::Remove);
    change.node = change.last = pos;
    change.prev = pos->prev;
    change.count = 1;
    m_changes.push_back(std::move(change));
}

void CStringList::RemoveAll() {
    ++m_nChanges;
    if (!m_bKeepingChanges) {
        FreeAll();
        return;
    }
    // The lines go whole into the change, for a rollback to bring them back.
    auto before = std::make_unique<CStringList>();
    RoomForChange();
    before->TakeLinesFrom(*this);
    Change change(Change::Kind::Replace);
    change.before = std::move(before);
    m_changes.push_back(std::move(change));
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

void CStringList::BeginChanges() {
    if (m_bKeepingChanges) CommitChanges();
    m_bKeepingChanges = true;
}

void CStringList::Forget(Change& change) noexcept {
    switch (change.kind) {
        case Change::Kind::Set:
            if (change.sizeAndOwned & CStringListNode::kOwned) {
                std::free(const_cast<char*>(change.data) - kHeader);
            } else if (!m_sharedTexts.empty()) {
                SliceGone(change.data, change.sizeAndOwned);
            }
            break;
        case Change::Kind::Remove: {
            CStringListNode* node = change.node;
            for (int k = 0; k < change.count; ++k) {
                CStringListNode* next = node->next;
                ReleaseNode(node);
                node = next;
            }
            break;
        }
        case Change::Kind::Replace:
        case Change::Kind::Insert:
        case Change::Kind::Keep:
        case Change::Kind::Share:
            break;
    }
}

void CStringList::CommitChanges() noexcept {
    // A removal before a RemoveAll: its nodes lie in blocks of the lines that RemoveAll put
    // aside, which go with them; only their bytes are freed here.
    bool bReplacedLater = false;
    for (auto change = m_changes.rbegin(); change != m_changes.rend(); ++change) {
        if (change->kind == Change::Kind::Replace) {
            bReplacedLater = true;
        } else if (change->kind == Change::Kind::Remove && bReplacedLater) {
            CStringListNode* node = change->node;
            for (int k = 0; k < change->count; ++k) {
                CStringListNode* next = node->next;
                FreeBytes(node);
                node = next;
            }
            change->count = 0;
        } else {
            Forget(*change);
        }
    }
    m_changes.clear();
    // A change of a million lines leaves no room that large behind.
    if (m_changes.capacity() > 4096) std::vector<Change>().swap(m_changes);
    m_bKeepingChanges = false;
    LetGoOfUnusedTexts();
}

void CStringList::Undo(Change& change) noexcept {
    switch (change.kind) {
        case Change::Kind::Set:
            FreeBytes(change.node);
            change.node->data = change.data;
            change.node->sizeAndOwned = change.sizeAndOwned;
            break;
        case Change::Kind::Insert: {
            // The run is whole again: the changes after it were taken back first.
            CStringListNode* node = change.node;
            for (int k = 0; k < change.count; ++k) {
                CStringListNode* next = node->next;
                Unlink(node);
                ReleaseNode(node);
                node = next;
            }
            break;
        }
        case Change::Kind::Remove: {
            // The run goes back between the node it followed and the one after that.
            CStringListNode* prev = change.prev;
            CStringListNode* next = prev ? prev->next : m_pHead;
            change.node->prev = prev;
            if (prev) {
                prev->next = change.node;
            } else {
                m_pHead = change.node;
            }
            change.last->next = next;
            if (next) {
                next->prev = change.last;
            } else {
                m_pTail = change.last;
            }
            m_nCount += change.count;
            break;
        }
        case Change::Kind::Replace:
            FreeAll();
            TakeLinesFrom(*change.before);
            break;
        case Change::Kind::Keep:
            m_keptBytes.pop_back();
            break;
        case Change::Kind::Share:
            m_sharedTexts.pop_back();
            break;
    }
}

void CStringList::RollBackChanges() noexcept {
    ++m_nChanges;
    for (auto change = m_changes.rbegin(); change != m_changes.rend(); ++change)
        Undo(*change);
    m_changes.clear();
    ForgetHint();
    m_bKeepingChanges = false;
    LetGoOfUnusedTexts();
}
