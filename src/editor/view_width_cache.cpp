// The widest-line cache: the ten widest lines, widest first, kept up to date edit by edit.
#include "display/widest_lines.h"
#include "editor/quorvel_view.h"

namespace {
constexpr int kMaxEntries = 10;
constexpr int kOfferRebuilt = 65;  // A: a line measured during a rebuild
constexpr int kOfferEdited = 97;   // a: a line measured after an edit
constexpr int kRemove = 100;       // d: a line's entry goes
}  // namespace

void CQuorvelView::WidthCacheReset() {
    m_widthCache.clear();
}

void CQuorvelView::WidthCacheRebuild() {
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    WidthCacheReset();
    // The lines that can make the cache, offered in text order as if every line were offered.
    for (const MeasuredLine& line : WidestLineCandidates(m_lines, dc->Advances(), kMaxEntries))
        WidthCacheNotify(kOfferRebuilt, line.pos, line.nWidth);
}

void CQuorvelView::WidthCacheNotify(int nOp, POSITION posLine, int nWidth) {
    const int tail = m_widthCache.empty() ? 0 : m_widthCache.back()->m_nWidth;
    switch (nOp) {
        case kOfferRebuilt:
            if (nWidth > tail || static_cast<int>(m_widthCache.size()) < kMaxEntries) {
                WidthCacheInsert(posLine, nWidth, kMaxEntries);
            }
            break;
        case kOfferEdited:
            // A line no wider than the narrowest entry stays out, even in a short cache: every
            // line outside the cache must be no wider than its last entry.
            if (nWidth > tail) WidthCacheInsert(posLine, nWidth, kMaxEntries);
            break;
        case kRemove:
            WidthCacheRemove(posLine);
            break;
        default:
            break;
    }
}

void CQuorvelView::WidthCacheInsert(POSITION posLine, int nWidth, int nMax) {
    auto at = m_widthCache.begin();
    while (at != m_widthCache.end() && (*at)->m_nWidth >= nWidth)
        ++at;
    m_widthCache.insert(at, std::make_unique<WidthEntry>(posLine, nWidth));
    while (static_cast<int>(m_widthCache.size()) > nMax)
        m_widthCache.pop_back();
}

void CQuorvelView::WidthCacheRemove(POSITION posLine) {
    for (auto at = m_widthCache.begin(); at != m_widthCache.end(); ++at) {
        if ((*at)->m_posLine == posLine) {
            m_widthCache.erase(at);
            return;
        }
    }
}

void CQuorvelView::WidthCacheUpdate(POSITION posLine, std::string_view text) {
    if (m_widthCache.empty()) {
        WidthCacheRebuild();
        return;
    }
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    WidthCacheNotify(kOfferEdited, posLine, dc->GetTextExtent(text));
}

int CQuorvelView::GetMaxLineWidth(CDC*) {
    if (m_widthCache.empty()) WidthCacheRebuild();
    return m_widthCache.front()->m_nWidth;
}

int CQuorvelView::MaxLineWidth() {
    return GetMaxLineWidth(nullptr);
}

std::vector<std::pair<POSITION, int>> CQuorvelView::WidthCacheEntries() const {
    std::vector<std::pair<POSITION, int>> entries;
    for (const auto& entry : m_widthCache)
        entries.emplace_back(entry->m_posLine, entry->m_nWidth);
    return entries;
}
