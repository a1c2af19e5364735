// WidestLineCache: the ten widest lines of a text, widest first, kept up to date edit by edit.
#pragma once

#include <cstddef>
#include <vector>

#include "base/string_list.h"
#include "display/text_metrics.h"
#include "display/widest_lines.h"

// One line of the cache, known by its node handle, with its width when it was offered.
struct WidthEntry {
    POSITION m_posLine;
    Pixels m_nWidth;
};

// Every line of the text that has no entry is no wider than the last entry, so the first entry
// is a widest line. An empty cache means the widths are not measured yet, not that there is no
// line: the owner rebuilds it on the next demand. Callers keep one entry per line by removing a
// line's entry before offering the line again.
class WidestLineCache {
  public:
    static constexpr size_t kMaxEntries = 10;

    WidestLineCache();

    void Reset() { m_entries.clear(); }
    // Measures every line and keeps the widest, ties to the earlier line; a huge line is measured
    // by hugeWidth when one is given.
    void Rebuild(const CStringList& lines, const AdvanceTable& advances,
                 const HugeLineWidth& hugeWidth = {});
    // A line measured during a rebuild: it enters while the cache is short.
    void OfferRebuilt(POSITION posLine, Pixels nWidth);
    // A line measured after an edit: it enters only when wider than the last entry, so that the
    // lines outside stay no wider than that entry, even in a short cache.
    void OfferEdited(POSITION posLine, Pixels nWidth);
    // The line's entry goes, if it has one.
    void Remove(POSITION posLine);

    bool IsEmpty() const { return m_entries.empty(); }
    // The first entry's width; 0 when the cache is empty.
    Pixels Widest() const { return m_entries.empty() ? 0 : m_entries.front().m_nWidth; }
    // Widest first; among equal widths the entry offered earlier comes first.
    const std::vector<WidthEntry>& Entries() const { return m_entries; }

  private:
    void Insert(POSITION posLine, Pixels nWidth);
    Pixels TailWidth() const { return m_entries.empty() ? 0 : m_entries.back().m_nWidth; }

    std::vector<WidthEntry> m_entries;
};
