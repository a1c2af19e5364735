// The view's use of the widest-line cache: measuring lines in the view font as they change.
#include "editor/quorvel_view.h"

void CQuorvelView::WidthCacheReset() {
    m_widthCache.Reset();
}

void CQuorvelView::WidthCacheRebuild() {
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const AdvanceTable& advances = dc->Advances();
    // A huge line's width is its index's total: the rows that show it need the index anyway, and
    // the line is read once instead of twice.
    m_widthCache.Rebuild(m_lines, advances, [this, &advances](POSITION pos, std::string_view text) {
        return LinePrefixWidth(pos, text, text.size(), advances);
    });
}

void CQuorvelView::WidthCacheRemove(POSITION posLine) {
    m_widthCache.Remove(posLine);
}

void CQuorvelView::WidthCacheUpdate(POSITION posLine, std::string_view text) {
    // A text of this one line is rebuilt by offering it: its width may come from its index.
    const bool bOnlyLine = m_lines.GetCount() == 1 && m_lines.GetHeadPosition() == posLine;
    if (m_widthCache.IsEmpty() && !bOnlyLine) {
        // The line is measured there with the rest.
        WidthCacheRebuild();
        return;
    }
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const Pixels nWidth = LinePrefixWidth(posLine, text, text.size(), dc->Advances());
    if (m_widthCache.IsEmpty()) {
        m_widthCache.OfferRebuilt(posLine, nWidth);
    } else {
        m_widthCache.OfferEdited(posLine, nWidth);
    }
}

Pixels CQuorvelView::GetMaxLineWidth(CDC*) {
    if (m_widthCache.IsEmpty()) WidthCacheRebuild();
    return m_widthCache.Widest();
}

Pixels CQuorvelView::MaxLineWidth() {
    return GetMaxLineWidth(nullptr);
}

std::vector<std::pair<POSITION, Pixels>> CQuorvelView::WidthCacheEntries() const {
    std::vector<std::pair<POSITION, Pixels>> entries;
    for (const WidthEntry& entry : m_widthCache.Entries())
        entries.emplace_back(entry.m_posLine, entry.m_nWidth);
    return entries;
}
