// Long lines in the view: each one's width index, kept across edits of the caret line, and the
// part of a long line that a row shows.
#include <algorithm>

#include "editor/quorvel_view.h"
#include "editor/spell_words.h"

namespace {
// Indexes kept at most: more than the rows of any window, each a few hundred kilobytes for a
// line of a hundred megabytes.
constexpr size_t kMostIndexedLines = 128;
}  // namespace

const LineWidthIndex* CQuorvelView::LongLineIndex(POSITION posLine, std::string_view text,
                                                  const AdvanceTable& advances) {
    if (text.size() < kIndexedLineBytes || !posLine) return nullptr;
    const std::string_view stored = CStringList::GetAt(posLine);
    // A working copy in the middle of an edit is not its line any more.
    if (stored.size() != text.size()) return nullptr;
    const unsigned long long nChanges = m_lines.ChangeCount();
    for (IndexedLine& line : m_indexedLines) {
        if (line.pos != posLine) continue;
        if (line.nChanges == nChanges && line.data == stored.data() && !line.bEdited &&
            line.index.nBytes == stored.size() && line.advances == advances) {
            return &line.index;
        }
        line.index = IndexLineWidths(advances, stored);
        line.nChanges = nChanges;
        line.data = stored.data();
        line.bEdited = false;
        line.advances = advances;
        return &line.index;
    }
    if (m_indexedLines.size() >= kMostIndexedLines) m_indexedLines.erase(m_indexedLines.begin());
    IndexedLine line;
    line.pos = posLine;
    line.nChanges = nChanges;
    line.data = stored.data();
    line.advances = advances;
    line.index = IndexLineWidths(advances, stored);
    m_indexedLines.push_back(std::move(line));
    return &m_indexedLines.back().index;
}

Pixels CQuorvelView::LinePrefixWidth(POSITION posLine, std::string_view text, size_t n,
                                     const AdvanceTable& advances) {
    n = std::min(n, text.size());
    if (const LineWidthIndex* index = LongLineIndex(posLine, text, advances))
        return IndexedPrefixWidth(*index, advances, text, n);
    return WidthOf(advances, text.data(), n);
}

int CQuorvelView::LineColumnAtX(POSITION posLine, std::string_view text, Pixels x,
                                const AdvanceTable& advances) {
    if (const LineWidthIndex* index = LongLineIndex(posLine, text, advances))
        return static_cast<int>(IndexedColumnAtX(*index, advances, text, x));
    return ColumnAtX(advances, text, x);
}

LinePrefix CQuorvelView::LinePrefixAtWidth(POSITION posLine, std::string_view text, Pixels nTarget,
                                           PrefixReach reach, const AdvanceTable& advances) {
    if (const LineWidthIndex* index = LongLineIndex(posLine, text, advances))
        return IndexedPrefixAtWidth(*index, advances, text, 0, text.size(), nTarget, reach);
    const PrefixFit fit =
        PrefixAtWidth(advances, text.data(), static_cast<int>(text.size()), nTarget, reach);
    return LinePrefix{static_cast<size_t>(fit.nCount), fit.nWidth};
}

void CQuorvelView::WorkingCopyEdited(size_t at, std::string_view removed, size_t nInserted) {
    if (m_indexedLines.empty()) return;
    const POSITION posLine = CaretLineNode();
    if (!posLine) return;
    const size_t nRemoved = removed.size();
    const std::string_view stored = CStringList::GetAt(posLine);
    const unsigned long long nChanges = m_lines.ChangeCount();
    for (auto line = m_indexedLines.begin(); line != m_indexedLines.end(); ++line) {
        if (line->pos != posLine) continue;
        // Only an index of the line as it is stored, of which the working copy was a copy.
        const bool bGood = line->nChanges == nChanges && line->data == stored.data() &&
                           !line->bEdited && line->index.nBytes == stored.size() &&
                           m_curLine.size() + nRemoved - nInserted == stored.size();
        if (!bGood) {
            m_indexedLines.erase(line);
            return;
        }
        const Pixels removedWidth = WidthOf(line->advances, removed.data(), nRemoved);
        EditLineWidthIndex(line->index, line->advances, m_curLine, at, nRemoved, removedWidth,
                           nInserted);
        line->bEdited = true;
        return;
    }
}

void CQuorvelView::LineIndexesStored(POSITION posLine, unsigned long long nBefore) {
    const unsigned long long nChanges = m_lines.ChangeCount();
    const std::string_view stored = CStringList::GetAt(posLine);
    for (auto line = m_indexedLines.begin(); line != m_indexedLines.end();) {
        if (line->nChanges != nBefore) {
            ++line;
            continue;
        }
        if (line->pos != posLine) {
            // Storing one line leaves the others as they were.
            if (!line->bEdited) line->nChanges = nChanges;
            ++line;
        } else if (line->bEdited && line->index.nBytes == stored.size()) {
            line->nChanges = nChanges;
            line->data = stored.data();
            line->bEdited = false;
            ++line;
        } else {
            line = m_indexedLines.erase(line);
        }
    }
}

void CQuorvelView::ReloadWorkingCopy() {
    // Every edit stores the working copy before the caret is placed: a long line loaded from or
    // stored to this node while the list has not changed since is that line, and is not copied
    // once more.
    const POSITION posLine = FindLine(m_nLine);
    const bool bSame = posLine && posLine == m_posWorking &&
                       m_nWorkingChanges == m_lines.ChangeCount() &&
                       CStringList::GetAt(posLine).size() == m_curLine.size();
    if (m_curLine.size() < kIndexedLineBytes || !bSame) LoadLine(m_nLine);
}

CQuorvelView::VisiblePart CQuorvelView::VisiblePartOf(POSITION posLine, std::string_view text,
                                                      Pixels x, bool bWholeRuns,
                                                      const AdvanceTable& advances) {
    const Pixels nWindow = m_rcClient.right - m_rcClient.left;
    // From the last byte wholly left of the window up to the one that crosses its right edge.
    size_t nFirst = 0;
    if (x < 0) nFirst = LinePrefixAtWidth(posLine, text, -x, PrefixReach::Within, advances).nCount;
    size_t nLast =
        LinePrefixAtWidth(posLine, text, nWindow - x, PrefixReach::Covering, advances).nCount;
    nLast = std::max(nFirst, nLast);
    if (bWholeRuns) {
        nFirst = static_cast<size_t>(SpellRunStart(text, static_cast<int>(nFirst)));
        if (const auto word = SpellWordAt(text, static_cast<int>(nLast)))
            nLast = std::max(nLast, static_cast<size_t>(word->nEnd));
    }
    return VisiblePart{nFirst, nLast, x + LinePrefixWidth(posLine, text, nFirst, advances)};
}
