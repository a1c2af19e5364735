// The widest-line cache's rules: which offered line enters, where, and which entry goes.
#include "display/widest_line_cache.h"

#include "display/widest_lines.h"

WidestLineCache::WidestLineCache() {
    // Room for an insertion before the trim: no edit allocates.
    m_entries.reserve(kMaxEntries + 1);
}

void WidestLineCache::Rebuild(const CStringList& lines, const AdvanceTable& advances,
                              const HugeLineWidth& hugeWidth) {
    Reset();
    // The lines that can make the cache, offered in text order as if every line were offered.
    for (const MeasuredLine& line : WidestLineCandidates(lines, advances, kMaxEntries, hugeWidth))
        OfferRebuilt(line.pos, line.nWidth);
}

void WidestLineCache::OfferRebuilt(POSITION posLine, Pixels nWidth) {
    if (nWidth > TailWidth() || m_entries.size() < kMaxEntries) Insert(posLine, nWidth);
}

void WidestLineCache::OfferEdited(POSITION posLine, Pixels nWidth) {
    if (nWidth > TailWidth()) Insert(posLine, nWidth);
}

void WidestLineCache::Remove(POSITION posLine) {
    for (auto at = m_entries.begin(); at != m_entries.end(); ++at) {
        if (at->m_posLine == posLine) {
            m_entries.erase(at);
            return;
        }
    }
}

void WidestLineCache::Insert(POSITION posLine, Pixels nWidth) {
    auto at = m_entries.begin();
    while (at != m_entries.end() && at->m_nWidth >= nWidth)
        ++at;
    m_entries.insert(at, WidthEntry{posLine, nWidth});
    while (m_entries.size() > kMaxEntries)
        m_entries.pop_back();
}
