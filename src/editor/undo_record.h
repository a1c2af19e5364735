// UndoRecord: one edit in the undo journal, described by a code, positions and a text payload.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "base/types.h"

// What a record's edit was. The values are the ASCII letters that name the codes.
enum class UndoCode : char {
    Typed = 'a',      // characters typed
    Spaces = 's',     // spaces typed
    Tab = 't',        // the four spaces of a Tab
    Break = 'e',      // Enter split the line
    Backspace = 'b',  // a character before the caret, or a join with the line above
    Delete = 'd',     // the character at the caret, or a join with the next line
    Selection = 'D',  // a deleted selection
    Insertion = 'I',  // an inserted block
};

// A plain value: the journal holds its records by value, one after another.
struct UndoRecord {
    UndoCode m_nCode = UndoCode::Typed;
    int m_nCol = 0;
    int m_nLine = 0;
    int m_nEndCol = 0;             // codes D and I only
    int m_nEndLine = 0;            // codes D and I only
    bool m_bCaretAtStart = false;  // code D only
    bool m_bChained = false;       // made by the same user action as the record before it
    CString m_strText;
    // The payload of codes D and I in place of m_strText: a whole deleted selection or inserted
    // block, shared with the lines that Undo or Redo makes of it instead of copying it again.
    std::shared_ptr<const CString> m_pBlock;

    std::string_view Text() const { return m_pBlock ? std::string_view(*m_pBlock) : m_strText; }
};

// The journal's vector moves its records when it grows, never copies their payloads.
static_assert(std::is_nothrow_move_constructible_v<UndoRecord>);

// What a record counts against the journal's budget: the record and its payload. The handle of
// a shared block is left out, so that a budget holds as many records as before there was one.
inline size_t UndoRecordCost(const UndoRecord& record) {
    return sizeof(UndoRecord) - sizeof(std::shared_ptr<const CString>) + record.Text().size();
}

// The journal's budget on a machine with this much physical memory: a quarter of it, at most
// 2 GiB, so that replacing a big text again and again cannot exhaust memory.
size_t UndoBudgetFor(unsigned long long nPhysicalBytes);
// The budget for this machine.
size_t DefaultUndoBudget();
