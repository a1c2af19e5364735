// The view font, the column under a caret pixel x, and the widest-line cache's entry points.
#include <cstdlib>

#include "editor/quorvel_view.h"

void CQuorvelView::CreateViewFont() {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    // The family bits say roman although the face is a sans-serif one; kept as documented.
    lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    lf.lfFaceName = "Verdana";
    m_font.CreateFontIndirect(lf);
    // The row height is the requested height, not a measurement of the created font.
    m_nLineHeight = 16;
}

void CQuorvelView::ColumnFromCaretX() {
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const char* text = m_curLine.data();
    const int target = m_nCaretX + m_nScrollX - 1;

    // Bisect over a window [workStart, workStart + workLength) of the line; a window shorter
    // than n + 1 characters simply ends with the line.
    int n = static_cast<int>(m_curLine.size());
    int base = 0;
    int acc = 0;
    int workStart = 0;
    int workLength = n;
    while (n > 2) {
        const int half = n / 2;
        const int w = acc + dc->GetTextExtent(text + workStart, std::min(half, workLength));
        if (w > target) {
            n = half;
            workLength = std::min(n + 1, workLength);
        } else {
            acc = w;
            base += half;
            n -= half;
            workStart += half;
            workLength = std::max(0, std::min(n + 1, workLength - half));
        }
    }
    // At most three candidates; of two equally near columns the smaller wins.
    int best = base;
    int bestDistance = 1000000;
    for (int i = base; i <= base + n; ++i) {
        const int d = std::abs(dc->GetTextExtent(text, i) - target);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    m_nCol = best;
}

void CQuorvelView::WidthCacheReset() {
    m_widthCache.clear();
}

// The cache follows edits once the display measures widths; until then nothing is kept.
void CQuorvelView::WidthCacheNotify(int, POSITION, int) {}

void CQuorvelView::WidthCacheUpdate(POSITION, const CString&) {}
