// Painting: the refresh that ends every edit and caret move, row drawing with the row cache, the
// caret.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "display/text_metrics.h"
#include "editor/quorvel_view.h"

namespace {
constexpr COLORREF kTextColor = 0x000000;
// A pixel x for the platform's int coordinates: far outside any window either way stays outside.
int WindowX(Pixels x) {
    constexpr Pixels kFar = Pixels{1} << 30;
    return static_cast<int>(std::clamp(x, -kFar, kFar));
}
constexpr COLORREF kSelectedTextColor = 0xFFFFFF;
constexpr COLORREF kSelectedBackColor = 0x809600;
}  // namespace

void CQuorvelView::RefreshView(RepaintScope repaint, SelectionRule rule) {
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const bool bExtend =
        rule == SelectionRule::Extend || (rule == SelectionRule::Follow && m_bShift);
    const bool selChanged = rule != SelectionRule::Keep && UpdateSelection(bExtend);
    const bool scrolled = ScrollToCaret(dc.get());
    // A plain caret move inside the window paints nothing: only the caret moves. Leaving an
    // unknown word paints its mark.
    const bool caretWordMoved = CaretWordMoved();
    if (selChanged || scrolled || caretWordMoved || repaint == RepaintScope::All) {
        Repaint(dc.get(), true);
    }
    SetCaretPos(WindowX(m_nCaretX), m_nCaretY);
    UpdateStatusBar();
    OfferSelectionIfChanged();
}

bool CQuorvelView::ScrollToCaret(CDC* pDC) {
    const int h = m_nLineHeight;
    const int nOldTop = m_nTopLine;
    const Pixels nOldScrollX = m_nScrollX;
    bool bMarkAll = false;
    m_rcClient = GetClientRect();
    const Pixels w = m_nCol <= 0 ? 0
                                 : LinePrefixWidth(CaretLineNode(), m_curLine,
                                                   static_cast<size_t>(m_nCol), pDC->Advances());
    const Pixels caretX = w - m_nScrollX + 1;
    const int caretY = (m_nLine - m_nTopLine - 1) * h + 2;
    m_nCaretX = caretX;
    m_nCaretY = caretY;
    m_nLinesPerPage = std::max(1, m_rcClient.bottom / h - 1);

    bool scrolled = false;
    if (caretX < 1) {
        m_nScrollX = std::max<Pixels>(0, w);
        bMarkAll = true;
        scrolled = true;
    }
    if (caretX > m_rcClient.right - 2) {
        m_nScrollX += caretX - (m_rcClient.right - 2);
        bMarkAll = true;
        scrolled = true;
    }
    if (caretY < 2) {
        m_nTopLine -= std::max(0, (2 - caretY) / h);
        bMarkAll = true;
        scrolled = true;
    }
    if (caretY + h + 1 > m_rcClient.bottom) {
        if (m_rcClient.bottom > 2 * h + 2) {
            // The fewest lines that bring the caret row's bottom, plus one pixel, inside.
            m_nTopLine += (caretY + h + 1 - m_rcClient.bottom + h - 1) / h;
            scrolled = true;
        } else if (caretY > 2) {
            // A window at most two rows high: the caret line becomes the top row.
            m_nTopLine += (caretY - 2) / h;
            scrolled = true;
        }
        bMarkAll = true;
    }
    // Rows that only moved up, down or sideways are moved by the window, not drawn again.
    bool bMoved = false;
    if (m_nScrollX == nOldScrollX && m_nTopLine != nOldTop) {
        bMoved = MoveRowPixels(m_nTopLine - nOldTop);
    } else if (m_nTopLine == nOldTop && m_nScrollX != nOldScrollX) {
        bMoved = MoveColumnPixels(pDC, m_nScrollX - nOldScrollX);
    }
    if (bMarkAll && !bMoved) MarkRows(0);
    m_nCaretX = w - m_nScrollX + 1;
    m_nCaretY = (m_nLine - m_nTopLine - 1) * h + 2;
    if (!m_bCaretShown) {
        m_bCaretShown = true;
        ShowCaret();
    }
    return scrolled;
}

void CQuorvelView::Repaint(CDC* pDC, bool bShowCaret) {
    const int h = m_nLineHeight;
    pDC->SelectObject(&m_font);
    m_bHasText = false;
    if (m_bCaretShown) {
        m_bCaretShown = false;
        HideCaret();
    }
    UpdateScrollBars(pDC);
    const int nLeftMargin = static_cast<int>(std::max<Pixels>(0, 2 - m_nScrollX));
    const bool marginsShown = m_shownBack.bKnown && m_shownBack.client == m_rcClient &&
                              m_shownBack.nLeftMargin == nLeftMargin;
    if (!marginsShown) {
        pDC->FillSolidRect(RECT{m_rcClient.left, m_rcClient.top, m_rcClient.right, 2}, m_crBack);
    }

    // The row cache covers every row the window can show, however tall it is.
    m_rows.Cover(static_cast<size_t>(std::max(0, (m_rcClient.bottom - 2 + h - 1) / h)));
    if (m_rowSpellKeys.size() < m_rows.Size()) m_rowSpellKeys.resize(m_rows.Size());
    if (m_rowWords.size() < m_rows.Size()) m_rowWords.resize(m_rows.Size());

    // Rows start at the first visible line; lines above it are not walked.
    int y = 2;
    const int nCount = m_lines.GetCount();
    if (m_nTopLine < nCount && y < m_rcClient.bottom) {
        POSITION pos = FindLine(m_nTopLine + 1);
        for (int nLine = m_nTopLine + 1; pos && y < m_rcClient.bottom; ++nLine) {
            const POSITION posLine = pos;
            DrawRow(pDC, 2 - m_nScrollX, y, posLine, CStringList::GetNext(pos), nLine);
            y += h;
        }
    }
    MarkRows(nCount - m_nTopLine);
    if (m_nScrollX < 2 && !marginsShown) {
        pDC->FillSolidRect(
            RECT{m_rcClient.left, m_rcClient.top, WindowX(2 - m_nScrollX), m_rcClient.bottom},
            m_crBack);
    }
    // Below the last row: filled already where no row has been drawn since.
    if (!marginsShown || y < m_shownBack.nBelowFrom) {
        pDC->FillSolidRect(RECT{m_rcClient.left, y, m_rcClient.right, m_rcClient.bottom}, m_crBack);
    }
    m_shownBack = ShownBackground{true, m_rcClient, nLeftMargin, y};
    m_staleBand.reset();
    const bool visible = PlaceCaret(pDC);
    if (visible || bShowCaret) {
        m_bCaretShown = true;
        ShowCaret();
    }
    UpdateStatusBar();
}

void CQuorvelView::DrawRow(CDC* pDC, Pixels x, int y, POSITION posLine, std::string_view text,
                           int nLine) {
    const int row = nLine - m_nTopLine - 1;
    m_bHasText = m_bHasText || !text.empty();
    int from = 0;
    int to = 0;
    if (m_bHasSel && m_selStart.nLine <= nLine && nLine <= m_selEnd.nLine) {
        from = nLine == m_selStart.nLine ? m_selStart.nCol : 0;
        to = nLine == m_selEnd.nLine ? m_selEnd.nCol : static_cast<int>(text.size());
    }
    const RowSpellKey spellKey = SpellKeyOfRow(text, nLine);
    // A long line is drawn, and kept in the row cache, as the part of it the window shows.
    RowSpellKey partKey = spellKey;
    std::optional<Pixels> partAt;
    bool bToEnd = true;
    if (text.size() >= kIndexedLineBytes) {
        const VisiblePart part =
            VisiblePartOf(posLine, text, x, spellKey.nGeneration != 0, pDC->Advances());
        const auto inPart = [&part](int nCol) {
            const auto col = static_cast<size_t>(std::max(0, nCol));
            return static_cast<int>(std::clamp(col, part.nFirst, part.nLast) - part.nFirst);
        };
        from = inPart(from);
        to = inPart(to);
        if (partKey.nCaretWordStart >= 0) partKey.nCaretWordStart -= static_cast<int>(part.nFirst);
        bToEnd = part.nLast == text.size();
        text = text.substr(part.nFirst, part.nLast - part.nFirst);
        x = part.nX;
        partAt = part.nX;
    }
    const auto nRow = static_cast<size_t>(row);
    const bool shown = m_rows.Shows(nRow, text, from, to, partAt) && nRow < m_rowSpellKeys.size() &&
                       m_rowSpellKeys[nRow] == spellKey;
    if (shown && !m_staleBand) return;
    // A row whose pixels moved sideways is drawn again only where columns came in.
    struct Clip {
        CDC* pDC;
        ~Clip() {
            if (pDC) pDC->SetClip(nullptr);
        }
    } clip{nullptr};
    if (shown) {
        const RECT band{m_staleBand->left, y, m_staleBand->right, y + m_nLineHeight};
        pDC->SetClip(&band);
        clip.pDC = pDC;
    }
    const int length = static_cast<int>(text.size());
    if (from == to) {
        SetRowColors(RowColors::Normal, pDC, m_crBack);
        DrawClippedText(pDC, x, y, text.data(), length);
    } else {
        // Only the selected characters are highlighted, never the space right of a line's end.
        SetRowColors(RowColors::Normal, pDC, m_crBack);
        DrawClippedText(pDC, x, y, text.data(), from);
        const int w1 = pDC->GetTextExtent(text.data(), from);
        SetRowColors(RowColors::Selected, pDC, m_crBack);
        DrawClippedText(pDC, x + w1, y, text.data() + from, to - from);
        const int w2 = pDC->GetTextExtent(text.data() + from, to - from);
        SetRowColors(RowColors::Normal, pDC, m_crBack);
        DrawClippedText(pDC, x + w1 + w2, y, text.data() + to, length - to);
    }
    const Pixels width = bToEnd ? pDC->GetTextExtent(text) : m_rcClient.right - x;
    // The marks go over the text runs, under the glyphs, whatever colours the runs had.
    if (spellKey.nGeneration != 0) {
        DrawSpellMarks(pDC, x, y, text, nRow, partKey);
    } else if (nRow < m_rowWords.size()) {
        m_rowWords[nRow].nGeneration = 0;
    }
    m_rows.Record(nRow, text, from, to, partAt);
    if (nRow < m_rowSpellKeys.size()) m_rowSpellKeys[nRow] = spellKey;
    pDC->FillSolidRect(RECT{WindowX(x + width), y, m_rcClient.right, y + m_nLineHeight}, m_crBack);
}

void CQuorvelView::DrawClippedText(CDC* pDC, Pixels x, int y, const char* text, int nLength) {
    const AdvanceTable& advances = pDC->Advances();
    if (x < 0 && nLength > 0) {
        // Characters wholly left of the window are not drawn.
        const PrefixFit left = PrefixAtWidth(advances, text, nLength, -x, PrefixReach::Within);
        if (left.nCount > 0) {
            text += left.nCount;
            nLength -= left.nCount;
            x += left.nWidth;
        }
    }
    const Pixels avail = (m_rcClient.right - m_rcClient.left) - x;
    if (avail <= 0) return;
    // Up to and including the character that crosses the right edge.
    const int n = PrefixAtWidth(advances, text, nLength, avail, PrefixReach::Covering).nCount;
    // An empty run draws nothing.
    if (n > 0) pDC->TextOut(static_cast<int>(x), y, text, n);
}

void CQuorvelView::SetRowColors(RowColors mode, CDC* pDC, COLORREF crBack) {
    switch (mode) {
        case RowColors::Normal:
            pDC->SetTextColor(kTextColor);
            pDC->SetBkColor(crBack);
            break;
        case RowColors::Selected:
            pDC->SetTextColor(kSelectedTextColor);
            pDC->SetBkColor(kSelectedBackColor);
            break;
    }
    pDC->SetBkMode(OPAQUE);
}

void CQuorvelView::MarkRows(int nFirstRow) {
    m_rows.MarkFrom(nFirstRow);
}

bool CQuorvelView::MoveRowPixels(int nRows) {
    const int h = m_nLineHeight;
    // Only rows wholly inside the window move; the one cut by its bottom is drawn again.
    const int nWhole = std::max(0, (m_rcClient.bottom - 2) / h);
    if (nRows == 0 || std::abs(nRows) >= nWhole || !m_shownBack.bKnown ||
        !(m_shownBack.client == m_rcClient) || !(GetClientRect() == m_rcClient)) {
        return false;
    }
    const RECT band{m_rcClient.left, 2, m_rcClient.right, 2 + nWhole * h};
    if (!ScrollClient(band, 0, -nRows * h)) return false;
    const auto nKept = static_cast<size_t>(nWhole);
    m_rows.Shift(nRows, nKept);
    ShiftRows(m_rowSpellKeys, nRows, nKept);
    ShiftRows(m_rowWords, nRows, nKept);
    // What came in below the last row is filled again.
    m_shownBack.nBelowFrom = m_rcClient.bottom + 1;
    return true;
}

bool CQuorvelView::MoveColumnPixels(CDC* pDC, Pixels nPixels) {
    // Only without a left margin: it would move with the text.
    const Pixels nOld = m_nScrollX - nPixels;
    const int width = m_rcClient.right - m_rcClient.left;
    if (nPixels == 0 || std::abs(nPixels) >= width || std::min(nOld, m_nScrollX) < 2 ||
        !m_shownBack.bKnown || !(m_shownBack.client == m_rcClient) ||
        !(GetClientRect() == m_rcClient) || m_staleBand) {
        return false;
    }
    if (!MovesPixels()) return false;
    const int dx = static_cast<int>(nPixels);
    // A long line's row holds only the part the window showed, placed by itself: it is drawn
    // again, as cheaply as the part is short.
    for (size_t r = 0; r < m_rows.Size(); ++r) {
        if (m_rows.IsPartOfLine(r)) m_rows.Mark(r);
    }
    // The background below the last row stays as it is.
    const int bottom = std::min(m_rcClient.bottom, m_shownBack.nBelowFrom);
    // A mark under a word cut by the window's left edge starts its zigzag at the edge, not under
    // the word: moved sideways it would not be the mark drawn there, so its row is drawn whole.
    const Pixels xOld = 2 - nOld;
    const Pixels xNew = 2 - m_nScrollX;
    for (size_t r = 0; r < m_rowWords.size(); ++r) {
        if (m_rowWords[r].nGeneration == 0) continue;
        for (const RowWord& word : m_rowWords[r].words) {
            const auto cut = [&word](Pixels x) {
                return x + word.nLeft < 0 && x + word.nRight > 0;
            };
            if (!word.bKnown && (cut(xOld) || cut(xNew))) {
                m_rows.Mark(r);
                break;
            }
        }
    }
    // Only rows that show text in the window move, in runs of neighbours: a row whose text ends
    // left of it is background from edge to edge, before and after; a marked row is drawn again.
    pDC->SelectObject(&m_font);
    const AdvanceTable& advances = pDC->Advances();
    const auto reaches = [&advances](std::string_view text, Pixels limit) {
        Pixels sum = 0;
        for (const char c : text) {
            sum += advances[static_cast<unsigned char>(c)];
            if (sum > limit) return true;
        }
        return false;
    };
    const int h = m_nLineHeight;
    int runFrom = -1;
    bool bMoved = true;
    for (int r = 0;; ++r) {
        const int top = 2 + r * h;
        const bool inside = top < bottom && static_cast<size_t>(r) < m_rows.Size();
        const bool moves = inside && m_rows.IsValid(static_cast<size_t>(r)) &&
                           reaches(m_rows.TextOf(static_cast<size_t>(r)), -xOld);
        if (moves && runFrom < 0) runFrom = r;
        if (!moves && runFrom >= 0) {
            const RECT run{m_rcClient.left, 2 + runFrom * h, m_rcClient.right,
                           std::min(bottom, top)};
            bMoved = ScrollClient(run, -dx, 0) && bMoved;
            runFrom = -1;
        }
        if (!inside) break;
    }
    // A window that moves pixels moves them all; one that failed here has its rows drawn again.
    if (!bMoved) {
        MarkRows(0);
        return true;
    }
    // Every row shown still needs the columns that came in.
    m_staleBand = dx > 0 ? RECT{m_rcClient.right - dx, 2, m_rcClient.right, bottom}
                         : RECT{m_rcClient.left, 2, m_rcClient.left - dx, bottom};
    return true;
}

bool CQuorvelView::PlaceCaret(CDC* pDC) {
    ReloadWorkingCopy();
    const POSITION posLine = m_posCur;
    const Pixels w = m_nCol <= 0 ? 0
                                 : LinePrefixWidth(posLine, m_curLine, static_cast<size_t>(m_nCol),
                                                   pDC->Advances());
    m_nCaretX = w - m_nScrollX + 1;
    m_nCaretY = (m_nLine - m_nTopLine - 1) * m_nLineHeight + 2;
    const bool visible = m_nCaretY + m_nLineHeight + 1 <= m_rcClient.bottom &&
                         m_nCaretX <= m_rcClient.right - 2 && m_nCaretX >= 1 && m_nCaretY >= 2;
    if (visible) SetCaretPos(static_cast<int>(m_nCaretX), m_nCaretY);
    return visible;
}

void CQuorvelView::OnDraw(CDC* pDC) {
    MeasureScrollBars();
    // A paint request from the system redraws every row and the background around them.
    MarkRows(0);
    m_shownBack.bKnown = false;
    Repaint(pDC, false);
    UpdateTitle();
}
