// CStringList: a doubly linked list of lines whose node handles stay valid while the node lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/byte_buffer.h"
#include "base/types.h"

class CStringList;
class CStringListNode;

// A node's links where they are not implied by its place (see CStringListNode).
struct alignas(16) CStringListLinks {
    CStringListNode* prev;
    CStringListNode* next;
};

// One node, 16 bytes. A line's bytes are either a slice of a block the list keeps (the bytes of a
// file just read) or a heap block of the node's own, made when the line is first set. The nodes
// of lines read or added in order lie one after another, so a node's neighbours are by default
// the nodes just before and after it in memory; only a node linked otherwise (a list's ends, a
// line inserted or removed next to it) has a links record. Both words hold a 48-bit address (the
// bytes', the record's) and 16 bits of the 32-bit length; the record's lowest bit, which its
// alignment frees, says whether the node owns its bytes.
class CStringListNode {
  private:
    friend class CStringList;
    static constexpr std::uint64_t kAddress = (std::uint64_t{1} << 48) - 1;
    static constexpr std::uint64_t kOwnsBytes = 1;

    const char* Data() const { return reinterpret_cast<const char*>(m_bytes & kAddress); }
    size_t Size() const { return static_cast<size_t>((m_bytes >> 48) | (m_links >> 48 << 16)); }
    std::string_view Text() const { return {Data(), Size()}; }
    bool OwnsBytes() const { return (m_links & kOwnsBytes) != 0; }
    CStringListLinks* Links() const {
        return reinterpret_cast<CStringListLinks*>(m_links & kAddress & ~std::uint64_t{15});
    }
    // The nodes just before and after this one in memory (never read unless linked).
    CStringListNode* Before() const {
        return reinterpret_cast<CStringListNode*>(reinterpret_cast<std::uintptr_t>(this) -
                                                  sizeof(CStringListNode));
    }
    CStringListNode* After() const {
        return reinterpret_cast<CStringListNode*>(reinterpret_cast<std::uintptr_t>(this) +
                                                  sizeof(CStringListNode));
    }
    CStringListNode* Prev() const {
        const CStringListLinks* links = Links();
        return links ? links->prev : Before();
    }
    CStringListNode* Next() const {
        const CStringListLinks* links = Links();
        return links ? links->next : After();
    }
    // The bytes; n must be below 4 GiB (SetBytes callers check it).
    void SetBytes(const char* data, size_t n, bool bOwned) {
        m_bytes = (reinterpret_cast<std::uintptr_t>(data) & kAddress) | std::uint64_t{n} << 48;
        m_links = (m_links & kAddress & ~kOwnsBytes) | (std::uint64_t{n} >> 16 << 48) |
                  (bOwned ? kOwnsBytes : 0);
    }
    void SetLinks(CStringListLinks* links) {
        m_links = (m_links & ~(kAddress & ~kOwnsBytes)) | reinterpret_cast<std::uintptr_t>(links);
    }

    std::uint64_t m_bytes;
    std::uint64_t m_links;
};
static_assert(sizeof(CStringListNode) == 16 && sizeof(CStringListLinks) == 16);

using POSITION = CStringListNode*;

class CStringList {
  public:
    CStringList() = default;
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    CStringList(CStringList&& other) noexcept;
    // Throws only while the list keeps its changes (see BeginChanges).
    CStringList& operator=(CStringList&& other);
    ~CStringList();

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    static POSITION Next(POSITION pos) { return pos->Next(); }
    static POSITION Prev(POSITION pos) { return pos->Prev(); }

    // The line's bytes, valid until the line is set or removed, or the list is emptied.
    static std::string_view GetAt(POSITION pos) { return pos->Text(); }
    // The line at pos; pos moves on to the next node (null after the tail).
    static std::string_view GetNext(POSITION& pos) {
        const std::string_view s = pos->Text();
        pos = pos->Next();
        return s;
    }
    // Whether the line's bytes are a slice of bytes the list keeps (KeepBytes): those stay as
    // they are until RemoveAll, whatever is done to the line. A slice of a shared text is not:
    // that text goes with its last line.
    bool IsKeptSlice(POSITION pos) const;
    // Memory running out (std::bad_alloc) in any change leaves the list as it was.
    void SetAt(POSITION pos, std::string_view text);

    POSITION AddTail(std::string_view text);
    POSITION InsertAfter(POSITION pos, std::string_view text);
    void RemoveAt(POSITION pos);
    void RemoveAll();

    // Keeps bytes for the list's lifetime (until RemoveAll), for lines that AddTailSlice makes
    // without copying; returns where they now are. When memory runs out they are not kept.
    const char* KeepBytes(ByteBuffer bytes);
    // A line whose bytes are data[0..n), which must lie inside bytes this list keeps (or will,
    // before its lines are read), or a list it is joined to keeps.
    POSITION AddTailSlice(const char* data, size_t n);
    // Shares a text with the list for lines that InsertSliceAfter makes of it without copying.
    // The list lets go of it when the last such line is set or removed, or the list is emptied;
    // a text no line was made of goes when changes are committed or the next text is shared.
    void KeepSharedText(std::shared_ptr<const CString> text);
    // A line after pos whose bytes are data[0..n), inside the text KeepSharedText shared last.
    POSITION InsertSliceAfter(POSITION pos, const char* data, size_t n);
    // Moves every line of other to the end of this list, in order; their handles stay valid.
    // Neither list may be keeping its changes.
    void AppendAll(CStringList&& other);

    // Grows with every change of the lines, so a reader can tell whether they changed since.
    unsigned long long ChangeCount() const { return m_nChanges; }

    // The node at a 0-based index, or null when out of range. The walk starts from whichever
    // known node is nearest: the head, the tail or the node this call reached last, so that
    // reaching the same or a neighbouring line again costs nothing however long the list is.
    POSITION FindIndex(int nIndex);

    // Changes taken back as a whole. From BeginChanges on, every change keeps what it replaced
    // (a line's old bytes, a removed node, the lines RemoveAll emptied) until CommitChanges lets
    // it go, or RollBackChanges puts the list back as it was at BeginChanges, which needs no
    // memory. So an edit that runs out of memory half-way can leave the text as it was. The
    // handles of lines removed meanwhile are valid again after a rollback; those of lines added
    // meanwhile are not.
    void BeginChanges();
    void CommitChanges() noexcept;
    void RollBackChanges() noexcept;
    bool IsKeepingChanges() const { return m_bKeepingChanges; }

    // For tests and the scenario player, as when memory runs out: after the next nPass
    // allocations of line lists (line bytes and node blocks, in any list and thread), the nFail
    // that follow throw std::bad_alloc; then allocations succeed again. (0, 0) stops it.
    static void InjectAllocationFailures(int nPass, int nFail);

  private:
    // One change kept since BeginChanges, with what undoes it.
    struct Change {
        enum class Kind {
            Set,      // node's bytes were data, size (bOwned if its own)
            Insert,   // the run node .. last (count nodes) was linked in, each after the one before
            Remove,   // the run node .. last (count nodes) was unlinked after prev
            Replace,  // RemoveAll: the lines before are in before
            Keep,     // KeepBytes kept one more buffer
            Share,    // KeepSharedText shared one more text
        };
        explicit Change(Kind k) : kind(k) {}
        Kind kind;
        CStringListNode* node = nullptr;
        CStringListNode* last = nullptr;
        CStringListNode* prev = nullptr;
        const char* data = nullptr;
        size_t size = 0;
        bool bOwned = false;
        int count = 0;
        size_t nLinksForRollBack = 0;
        std::unique_ptr<CStringList> before;
    };

    CStringListNode* NewNode();
    // A node holding a copy of text in room for capacity bytes; nothing is left over on failure.
    CStringListNode* NewNodeWithText(std::string_view text, size_t capacity);
    // An inserted node noted among the changes being kept.
    void KeepInsertion(CStringListNode* node);
    // Links records: every change makes room for the few it may take before it changes anything,
    // so that it cannot run out of memory half-way, and keeps room for what a rollback of the
    // kept changes may take (records are given back as soon as a node's place implies its links).
    void RoomForLinks(size_t nChange);
    CStringListLinks* TakeLinks() noexcept;
    void GiveBackLinks(CStringListLinks* links) noexcept;
    void SetNext(CStringListNode* node, CStringListNode* next) noexcept;
    void SetPrev(CStringListNode* node, CStringListNode* prev) noexcept;
    // A record that says only what the node's place does goes back (not while changes are kept).
    void DropImpliedLinks(CStringListNode* node) noexcept;
    void LinkAtTail(CStringListNode* node);
    void LinkAfter(CStringListNode* pos, CStringListNode* node);
    void Unlink(CStringListNode* node);
    void FreeBytes(CStringListNode* node);
    // Room for an owned line of n bytes: the spare block when it fits, else a new block with room
    // to grow by half.
    char* LineBlockFor(size_t n);
    // An owned line's block that no line holds any more: a big one may be kept as the spare.
    void FreeLineBlock(const char* data) noexcept;
    // As FreeBytes, and a line that was a slice of a shared text no longer counts for it.
    void FreeLineBytes(CStringListNode* node);
    // The shared text a slice lies in, or null.
    struct SharedText;
    SharedText* SharedTextOf(const char* data, size_t n);
    const SharedText* SharedTextOf(const char* data, size_t n) const;
    void SliceGone(const char* data, size_t n);
    // Shared texts that no line is a slice of any more are let go (not while changes are kept,
    // which may still bring such lines back).
    void LetGoOfUnusedTexts() noexcept;
    // A node that is in no list goes to the free chain.
    void ReleaseNode(CStringListNode* node);
    void ForgetHint() { m_pHint = nullptr; }
    // Room for one more kept change, asked for before the change is made.
    void RoomForChange();
    void Undo(Change& change) noexcept;
    void Forget(Change& change) noexcept;
    // Every line and its storage move to or from another list; kept changes stay.
    void TakeLinesFrom(CStringList& other) noexcept;
    void FreeAll() noexcept;

    CStringListNode* m_pHead = nullptr;
    CStringListNode* m_pTail = nullptr;
    int m_nCount = 0;
    // The node last reached by FindIndex and its index, while both are known to be right.
    CStringListNode* m_pHint = nullptr;
    int m_nHintIndex = 0;

    // Nodes come from blocks that only grow until RemoveAll; removed nodes wait in a free chain.
    struct FreeNodeBlock {
        void operator()(CStringListNode* block) const noexcept;
    };
    using NodeBlock = std::unique_ptr<CStringListNode[], FreeNodeBlock>;
    std::vector<NodeBlock> m_nodeBlocks;
    size_t m_nBlockSize = 0;
    size_t m_nBlockUsed = 0;
    CStringListNode* m_pFree = nullptr;
    struct FreeLinksBlock {
        void operator()(CStringListLinks* block) const noexcept;
    };
    using LinksBlock = std::unique_ptr<CStringListLinks[], FreeLinksBlock>;
    std::vector<LinksBlock> m_linksBlocks;
    size_t m_nLinksBlockSize = 0;
    size_t m_nLinksBlockUsed = 0;
    CStringListLinks* m_pFreeLinks = nullptr;  // chained through next
    size_t m_nFreeLinks = 0;
    size_t m_nLinksForRollBack = 0;  // records a rollback of the kept changes may take
    // The block of a long line's old bytes, kept for the line's next setting: while changes are
    // kept every setting of a line takes new bytes, and a fresh block of a hundred megabytes costs
    // its pages' faults and clearing on every keystroke. Its pages are given to the system to
    // take back when it needs them (MADV_FREE).
    char* m_pSpareLine = nullptr;
    std::vector<ByteBuffer> m_keptBytes;
    // Shared texts (a deleted selection the journal holds too), each with its lines' count.
    struct SharedText {
        std::shared_ptr<const CString> text;
        size_t nSlices = 0;
    };
    std::vector<SharedText> m_sharedTexts;

    bool m_bKeepingChanges = false;
    std::vector<Change> m_changes;
    unsigned long long m_nChanges = 0;
};
