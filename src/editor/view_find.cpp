// The view's Find: searching forward and backward, selecting the match.
#include <algorithm>

#include "dialogs/search_rules.h"
#include "editor/quorvel_view.h"

void CQuorvelView::FindText(const CString& text) {
    // The dialog's Find is an action of its own, outside the view's messages.
    AsWholeAction([&] {
        m_strFind = text;
        // Nothing found: caret, selection and display stay, with no message or sound.
        if (!SearchText()) return;
        const int c = m_nCol;
        const int n = static_cast<int>(text.size());
        m_selStart = TextPos{c - n, m_nLine};
        m_selEnd = TextPos{c, m_nLine};
        m_bHasSel = true;
        m_bCaretAtStart = m_bFindBackward;
        if (m_bFindBackward) m_nCol = c - n;
        LoadLine(m_nLine);
        RefreshView(RepaintScope::All, SelectionRule::Keep);
    });
}

bool CQuorvelView::SearchText() {
    const CString pattern = LowerCp1251(m_strFind);
    const int nCount = m_lines.GetCount();
    if (!m_bFindBackward) {
        // Forward: from the caret on its line, from column 0 on every later line; no wrap.
        const CaseFoldFinder finder(pattern);
        const auto hit = finder.FindInLines(FindLine(m_nLine), nCount - m_nLine + 1,
                                            static_cast<size_t>(m_nCol));
        if (!hit) return false;
        m_nLine += hit->nLinesBefore;
        m_nCol = static_cast<int>(hit->at + pattern.size());
        return true;
    }
    // Backward: up to the caret on its line, whole earlier lines, down to line 1; the bytes of
    // a line a few before are asked for as forward.
    const CaseFoldFinder finder(pattern);
    POSITION pos = FindLine(m_nLine);
    constexpr int kBehind = 8;
    POSITION behind = pos;
    for (int k = 0; k < kBehind && behind; ++k)
        behind = CStringList::Prev(behind);
    for (int nLine = m_nLine; nLine >= 1 && pos; --nLine, pos = CStringList::Prev(pos)) {
        if (behind) {
            const std::string_view before = CStringList::GetAt(behind);
            if (!before.empty()) {
                __builtin_prefetch(before.data() + before.size() - 1);
                __builtin_prefetch(before.data());
            }
            behind = CStringList::Prev(behind);
        }
        const std::string_view line = CStringList::GetAt(pos);
        // The caret column is clamped to its line, as the search within a line takes it.
        const int length = static_cast<int>(line.size());
        const size_t end =
            static_cast<size_t>(nLine == m_nLine ? std::clamp(m_nCol, 0, length) : length);
        const size_t at = finder.FindLastIn(line, end);
        if (at != std::string_view::npos) {
            m_nLine = nLine;
            m_nCol = static_cast<int>(at + pattern.size());
            return true;
        }
    }
    return false;
}
