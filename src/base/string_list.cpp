// CStringList: node blocks, line bytes, insertion, removal, the nearest-node index walk, and
// changes kept to be taken back.
#include "base/string_list.h"

#include <sys/mman.h>
#include <unistd.h>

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
constexpr size_t kLargestBlock = 1 << 17;       // 2 MB
constexpr size_t kLargestLinksBlock = 1 << 12;  // 64 KB
// The most links records taking back one inserted or removed run takes: relinking a removed run
// sets four links; unlinking an inserted run holds at most one for the node before it, one for
// the node after it and one for the next node of the run, which goes before another is taken.
constexpr size_t kLinksToUndoARun = 4;
// Lines of this capacity or more leave their old block behind as the spare.
constexpr size_t kSpareLineMin = size_t{1} << 20;
// What a node's length can hold; a longer line cannot be kept, as when memory runs out.
constexpr size_t kLargestLine = (size_t{1} << 32) - 1;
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

CStringListLinks* AllocateLinksBlock(size_t nLinks) {
    FailIfInjected();
    void* block = std::aligned_alloc(alignof(CStringListLinks), nLinks * sizeof(CStringListLinks));
    if (!block) throw std::bad_alloc();
    return static_cast<CStringListLinks*>(block);
}

void CheckLineLength(size_t n) {
    if (n > kLargestLine) throw std::bad_alloc();
}

}  // namespace

void CStringList::FreeNodeBlock::operator()(CStringListNode* block) const noexcept {
    std::free(block);
}

void CStringList::FreeLinksBlock::operator()(CStringListLinks* block) const noexcept {
    std::free(block);
}

void CStringList::RoomForLinks(size_t nChange) {
    // While changes are kept, enough stay free for a rollback to relink every run inserted or
    // removed, this change's own included.
    const size_t n = m_bKeepingChanges ? nChange + m_nLinksForRollBack + kLinksToUndoARun : nChange;
    const size_t nHeld = m_nFreeLinks + (m_nLinksBlockSize - m_nLinksBlockUsed);
    if (nHeld >= n) return;
    const size_t nSize = std::max(
        n - nHeld,
        m_linksBlocks.empty() ? kFirstBlock : std::min(2 * m_nLinksBlockSize, kLargestLinksBlock));
    m_linksBlocks.reserve(m_linksBlocks.size() + 1);
    LinksBlock block(AllocateLinksBlock(nSize));
    // What is left of the current block goes to the free chain, so that the new one comes next.
    while (m_nLinksBlockUsed < m_nLinksBlockSize)
        GiveBackLinks(&m_linksBlocks.back()[m_nLinksBlockUsed++]);
    m_linksBlocks.push_back(std::move(block));
    m_nLinksBlockSize = nSize;
    m_nLinksBlockUsed = 0;
}

CStringListLinks* CStringList::TakeLinks() noexcept {
    if (m_pFreeLinks) {
        CStringListLinks* links = m_pFreeLinks;
        m_pFreeLinks = reinterpret_cast<CStringListLinks*>(links->next);
        --m_nFreeLinks;
        return links;
    }
    // RoomForLinks made sure of it.
    return &m_linksBlocks.back()[m_nLinksBlockUsed++];
}

void CStringList::GiveBackLinks(CStringListLinks* links) noexcept {
    links->prev = nullptr;
    links->next = reinterpret_cast<CStringListNode*>(m_pFreeLinks);
    m_pFreeLinks = links;
    ++m_nFreeLinks;
}

void CStringList::SetNext(CStringListNode* node, CStringListNode* next) noexcept {
    if (CStringListLinks* links = node->Links()) {
        links->next = next;
        DropImpliedLinks(node);
    } else if (next != node->After()) {
        CStringListLinks* made = TakeLinks();
        made->prev = node->Before();
        made->next = next;
        node->SetLinks(made);
    }
}

void CStringList::SetPrev(CStringListNode* node, CStringListNode* prev) noexcept {
    if (CStringListLinks* links = node->Links()) {
        links->prev = prev;
        DropImpliedLinks(node);
    } else if (prev != node->Before()) {
        CStringListLinks* made = TakeLinks();
        made->prev = prev;
        made->next = node->After();
        node->SetLinks(made);
    }
}

void CStringList::DropImpliedLinks(CStringListNode* node) noexcept {
    CStringListLinks* links = node->Links();
    if (links->prev != node->Before() || links->next != node->After()) return;
    node->SetLinks(nullptr);
    GiveBackLinks(links);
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
    m_pSpareLine = std::exchange(other.m_pSpareLine, nullptr);
    m_linksBlocks = std::move(other.m_linksBlocks);
    other.m_linksBlocks.clear();
    m_nLinksBlockSize = std::exchange(other.m_nLinksBlockSize, 0);
    m_nLinksBlockUsed = std::exchange(other.m_nLinksBlockUsed, 0);
    m_pFreeLinks = std::exchange(other.m_pFreeLinks, nullptr);
    m_nFreeLinks = std::exchange(other.m_nFreeLinks, 0);
    m_keptBytes = std::move(other.m_keptBytes);
    other.m_keptBytes.clear();
    m_sharedTexts = std::move(other.m_sharedTexts);
    other.m_sharedTexts.clear();
}

void CStringList::FreeAll() noexcept {
    for (CStringListNode* node = m_pHead; node; node = node->Next()) {
        if (node->OwnsBytes()) std::free(const_cast<char*>(node->Data()) - kHeader);
    }
    if (m_pSpareLine) std::free(std::exchange(m_pSpareLine, nullptr) - kHeader);
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    ForgetHint();
    m_nodeBlocks.clear();
    m_nBlockSize = m_nBlockUsed = 0;
    m_pFree = nullptr;
    m_linksBlocks.clear();
    m_nLinksBlockSize = m_nLinksBlockUsed = 0;
    m_pFreeLinks = nullptr;
    m_nFreeLinks = 0;
    m_keptBytes.clear();
    m_sharedTexts.clear();
}

void CStringList::FreeBytes(CStringListNode* node) {
    if (node->OwnsBytes()) FreeLineBlock(node->Data());
    node->SetBytes(nullptr, 0, false);
}

char* CStringList::LineBlockFor(size_t n) {
    if (m_pSpareLine && n >= kSpareLineMin / 2) {
        const size_t capacity = CapacityOf(m_pSpareLine);
        if (capacity >= n && capacity / 4 <= n) return std::exchange(m_pSpareLine, nullptr);
    }
    return AllocateLine(n + n / 2);
}

void CStringList::FreeLineBlock(const char* data) noexcept {
    char* block = const_cast<char*>(data);
    const size_t capacity = CapacityOf(block);
    if (capacity < kSpareLineMin) {
        std::free(block - kHeader);
        return;
    }
    if (m_pSpareLine && CapacityOf(m_pSpareLine) >= capacity) {
        std::free(block - kHeader);
        return;
    }
    if (m_pSpareLine) std::free(m_pSpareLine - kHeader);
    m_pSpareLine = block;
    // Whole pages only: the capacity before the bytes stays.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(block) + capacity) & ~(page - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_FREE);
}

void CStringList::FreeLineBytes(CStringListNode* node) {
    if (!node->OwnsBytes() && !m_sharedTexts.empty()) SliceGone(node->Data(), node->Size());
    FreeBytes(node);
}

bool CStringList::IsKeptSlice(POSITION pos) const {
    return !pos->OwnsBytes() && !SharedTextOf(pos->Data(), pos->Size());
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
        m_pFree = reinterpret_cast<CStringListNode*>(const_cast<char*>(node->Data()));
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
    node->m_bytes = node->m_links = 0;
    return node;
}

void CStringList::ReleaseNode(CStringListNode* node) {
    FreeLineBytes(node);
    if (CStringListLinks* links = node->Links()) GiveBackLinks(links);
    // The free chain runs through the bytes' address.
    node->m_links = 0;
    node->SetBytes(reinterpret_cast<const char*>(m_pFree), 0, false);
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
    CheckLineLength(n);
    if (m_bKeepingChanges) {
        // The old bytes stay as they are, for a rollback, and the line gets new ones.
        RoomForChange();
        char* data = nullptr;
        if (n > 0) {
            data = LineBlockFor(n);
            std::memcpy(data, text.data(), n);
        }
        Change change(Change::Kind::Set);
        change.node = pos;
        change.data = pos->Data();
        change.size = pos->Size();
        change.bOwned = pos->OwnsBytes();
        m_changes.push_back(std::move(change));
        pos->SetBytes(data, n, n > 0);
        return;
    }
    if (n == 0) {
        FreeLineBytes(pos);
        return;
    }
    if (pos->OwnsBytes() && CapacityOf(pos->Data()) >= n) {
        std::memmove(const_cast<char*>(pos->Data()), text.data(), n);
        pos->SetBytes(pos->Data(), n, true);
    } else {
        // Room to grow by half again, so typing at a line's end rarely moves it.
        char* data = LineBlockFor(n);
        std::memcpy(data, text.data(), n);
        FreeLineBytes(pos);
        pos->SetBytes(data, n, true);
    }
}

void CStringList::LinkAtTail(CStringListNode* node) {
    SetPrev(node, m_pTail);
    SetNext(node, nullptr);
    if (m_pTail) {
        SetNext(m_pTail, node);
    } else {
        m_pHead = node;
    }
    m_pTail = node;
    ++m_nCount;
}

void CStringList::LinkAfter(CStringListNode* pos, CStringListNode* node) {
    CStringListNode* next = pos->Next();
    SetPrev(node, pos);
    SetNext(node, next);
    SetPrev(next, node);
    SetNext(pos, node);
    ++m_nCount;
    // The hint keeps its index when the insertion is after it; it moves down one place when the
    // insertion is right before it; anywhere else its index is unknown.
    if (m_pHint && m_pHint != pos) {
        if (m_pHint == node->Next()) {
            ++m_nHintIndex;
        } else {
            ForgetHint();
        }
    }
}

void CStringList::Unlink(CStringListNode* node) {
    CStringListNode* prev = node->Prev();
    CStringListNode* next = node->Next();
    if (prev) {
        SetNext(prev, next);
    } else {
        m_pHead = next;
    }
    if (next) {
        SetPrev(next, prev);
    } else {
        m_pTail = prev;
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
    node->SetBytes(data, text.size(), true);
    return node;
}

void CStringList::KeepInsertion(CStringListNode* node) {
    if (!m_bKeepingChanges) return;
    // A line inserted right after the last one inserted (as a pasted block's lines are) makes
    // one run of them.
    if (!m_changes.empty()) {
        Change& last = m_changes.back();
        if (last.kind == Change::Kind::Insert && node->Prev() == last.last) {
            last.last = node;
            ++last.count;
            return;
        }
    }
    Change change(Change::Kind::Insert);
    change.node = change.last = node;
    change.count = 1;
    m_changes.push_back(std::move(change));
    m_nLinksForRollBack += kLinksToUndoARun;
}

POSITION CStringList::AddTail(std::string_view text) {
    ++m_nChanges;
    CheckLineLength(text.size());
    RoomForChange();
    RoomForLinks(3);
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
    CheckLineLength(n);
    // The way a file's lines come, one after another from a fresh block: the tail's record (a
    // tail always has one) passes to the new node, and nothing else changes.
    if (!m_bKeepingChanges && m_pTail && !m_pFree && m_nBlockUsed < m_nBlockSize &&
        &m_nodeBlocks.back()[m_nBlockUsed] == m_pTail->After()) {
        CStringListLinks* links = m_pTail->Links();
        if (links->prev == m_pTail->Before()) {
            CStringListNode* node = NewNode();
            if (n > 0) node->SetBytes(data, n, false);
            m_pTail->SetLinks(nullptr);
            links->prev = m_pTail;
            node->SetLinks(links);
            m_pTail = node;
            ++m_nCount;
            return node;
        }
    }
    RoomForChange();
    RoomForLinks(3);
    CStringListNode* node = NewNode();
    if (n > 0) node->SetBytes(data, n, false);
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
    CheckLineLength(n);
    RoomForChange();
    RoomForLinks(4);
    CStringListNode* node = NewNode();
    if (shared) {
        node->SetBytes(data, n, false);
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
    m_linksBlocks.reserve(m_linksBlocks.size() + other.m_linksBlocks.size());
    // The two ends being joined have records already (a list's ends always do), so joining them
    // takes none.
    if (m_pTail) {
        SetNext(m_pTail, other.m_pHead);
        SetPrev(other.m_pHead, m_pTail);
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
        other.m_pFree = reinterpret_cast<CStringListNode*>(const_cast<char*>(node->Data()));
        node->SetBytes(reinterpret_cast<const char*>(m_pFree), 0, false);
        m_pFree = node;
    }
    // The other list's records go with its nodes, the unused ones into this list's free chain.
    if (m_linksBlocks.empty()) {
        m_linksBlocks = std::move(other.m_linksBlocks);
        m_nLinksBlockSize = other.m_nLinksBlockSize;
        m_nLinksBlockUsed = other.m_nLinksBlockUsed;
    } else {
        while (other.m_nLinksBlockUsed < other.m_nLinksBlockSize)
            GiveBackLinks(&other.m_linksBlocks.back()[other.m_nLinksBlockUsed++]);
        for (auto& block : other.m_linksBlocks)
            m_linksBlocks.insert(m_linksBlocks.end() - 1, std::move(block));
    }
    while (other.m_pFreeLinks) {
        CStringListLinks* links = other.m_pFreeLinks;
        other.m_pFreeLinks = reinterpret_cast<CStringListLinks*>(links->next);
        GiveBackLinks(links);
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
    other.m_linksBlocks.clear();
    other.m_nLinksBlockSize = other.m_nLinksBlockUsed = 0;
    other.m_pFreeLinks = nullptr;
    other.m_nFreeLinks = 0;
    other.m_keptBytes.clear();
    other.m_sharedTexts.clear();
}

POSITION CStringList::InsertAfter(POSITION pos, std::string_view text) {
    ++m_nChanges;
    if (pos == m_pTail) return AddTail(text);
    CheckLineLength(text.size());
    RoomForChange();
    RoomForLinks(4);
    // Room to grow by half again, as a line set anew gets, so typing at its end rarely moves it.
    CStringListNode* node = NewNodeWithText(text, text.size() + text.size() / 2);
    LinkAfter(pos, node);
    KeepInsertion(node);
    return node;
}

void CStringList::RemoveAt(POSITION pos) {
    ++m_nChanges;
    RoomForChange();
    RoomForLinks(3);
    if (m_pHint) {
        if (pos == m_pHint) {
            if (pos->Prev()) {
                m_pHint = pos->Prev();
                --m_nHintIndex;
            } else {
                m_pHint = pos->Next();  // the next node takes index 0
            }
        } else if (pos == m_pHint->Prev()) {
            --m_nHintIndex;
        } else if (pos != m_pHint->Next()) {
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
        if (last.kind == Change::Kind::Remove && last.prev == pos->Prev() &&
            last.last->Next() == pos) {
            SetPrev(pos, last.last);
            last.last = pos;
            ++last.count;
            return;
        }
    }
    Change change(Change::Kind::Remove);
    change.node = change.last = pos;
    change.prev = pos->Prev();
    change.count = 1;
    m_changes.push_back(std::move(change));
    m_nLinksForRollBack += kLinksToUndoARun;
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
    // The records a rollback may take went with the lines.
    change.nLinksForRollBack = std::exchange(m_nLinksForRollBack, 0);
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
        node = node->Next();
    for (; at > nIndex; --at)
        node = node->Prev();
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
            if (change.bOwned) {
                FreeLineBlock(change.data);
            } else if (!m_sharedTexts.empty()) {
                SliceGone(change.data, change.size);
            }
            break;
        case Change::Kind::Remove: {
            // From the run's end, so that the free chain gives its nodes back in their order:
            // lines inserted again (an Undo) then lie one after another and need no links.
            CStringListNode* node = change.last;
            for (int k = 0; k < change.count; ++k) {
                CStringListNode* prev = node->Prev();
                ReleaseNode(node);
                node = prev;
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
                CStringListNode* next = node->Next();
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
    m_nLinksForRollBack = 0;
    LetGoOfUnusedTexts();
}

void CStringList::Undo(Change& change) noexcept {
    switch (change.kind) {
        case Change::Kind::Set:
            FreeBytes(change.node);
            change.node->SetBytes(change.data, change.size, change.bOwned);
            break;
        case Change::Kind::Insert: {
            // The run is whole again: the changes after it were taken back first.
            CStringListNode* node = change.node;
            for (int k = 0; k < change.count; ++k) {
                CStringListNode* next = node->Next();
                Unlink(node);
                ReleaseNode(node);
                node = next;
            }
            break;
        }
        case Change::Kind::Remove: {
            // The run goes back between the node it followed and the one after that.
            CStringListNode* prev = change.prev;
            CStringListNode* next = prev ? prev->Next() : m_pHead;
            SetPrev(change.node, prev);
            if (prev) {
                SetNext(prev, change.node);
            } else {
                m_pHead = change.node;
            }
            SetNext(change.last, next);
            if (next) {
                SetPrev(next, change.last);
            } else {
                m_pTail = change.last;
            }
            m_nCount += change.count;
            break;
        }
        case Change::Kind::Replace:
            FreeAll();
            TakeLinesFrom(*change.before);
            m_nLinksForRollBack = change.nLinksForRollBack;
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
    m_nLinksForRollBack = 0;
    LetGoOfUnusedTexts();
}
