// QtDC: measuring by the advance table and drawing each run of glyphs at the positions it gives.
#include "platform/qt/qt_dc.h"

#include <QGlyphRun>
#include <QPen>
#include <QPolygon>

#include <utility>

namespace {
const LOGFONT& DefaultLogFont() {
    static const LOGFONT lf = [] {
        LOGFONT f;
        f.lfHeight = 16;
        f.lfWeight = 400;
        f.lfFaceName = "Verdana";
        return f;
    }();
    return lf;
}
}  // namespace

QColor ColorOf(COLORREF color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QtDC::QtDC(QtFontCache& fonts, QImage& image, std::function<void(const QRect&)> changed)
    : m_fonts(fonts), m_image(image), m_changed(std::move(changed)) {}

const CFont* QtDC::SelectObject(const CFont* pFont) {
    return std::exchange(m_pFont, pFont);
}

const QtFontFace& QtDC::Face() const {
    return m_fonts.Realise(m_pFont && m_pFont->IsCreated() ? m_pFont->GetLogFont()
                                                           : DefaultLogFont());
}

int QtDC::GetTextExtent(const char* s, int n) const {
    return n > 0 ? SumOfAdvances(Face().advances, s, static_cast<size_t>(n)) : 0;
}

const AdvanceTable& QtDC::Advances() const {
    return Face().advances;
}

void QtDC::TextOut(int x, int y, const char* s, int n) {
    const QtFontFace& face = Face();
    const int width = GetTextExtent(s, n);
    const QRect cell = Clipped(QRect(x, y, width, face.cellHeight));
    if (cell.isEmpty()) return;
    // A painter per drawing: several device contexts of one window may be open at once.
    QPainter painter(&m_image);
    // Nothing of a row's text may reach into the rows around it.
    painter.setClipRect(cell);
    if (m_nBkMode == OPAQUE) painter.fillRect(cell, ColorOf(m_backColor));
    painter.setFont(face.font);
    painter.setPen(ColorOf(m_textColor));
    // Each glyph at the sum of the advances before it, exactly where measuring puts it: the whole
    // run in one call when the font has every glyph of it, else glyph by glyph.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(n);
    positions.reserve(n);
    bool whole = face.raw.isValid();
    int at = 0;
    for (int i = 0; i < n && whole; ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if (byte != ' ') {
            const quint32 glyph = face.glyphs[byte];
            whole = glyph != 0;
            glyphs.push_back(glyph);
            positions.push_back(QPointF(at, 0));
        }
        at += face.advances[byte];
    }
    if (whole) {
        if (!glyphs.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(face.raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(x, y + face.ascent), run);
        }
    } else {
        at = x;
        for (int i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(s[i]);
            if (byte != ' ') {
                painter.drawText(QPoint(at, y + face.ascent), QString(DisplayCharacter(byte)));
            }
            at += face.advances[byte];
        }
    }
    if (m_changed) m_changed(cell);
}

void QtDC::FillSolidRect(const RECT& rect, COLORREF color) {
    m_backColor = color;
    const QRect area =
        Clipped(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    if (area.isEmpty()) return;
    QPainter painter(&m_image);
    painter.fillRect(area, ColorOf(color));
    if (m_changed) m_changed(area);
}

void QtDC::SetClip(const RECT* pRect) {
    if (pRect) {
        m_clip =
            QRect(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top);
    } else {
        m_clip.reset();
    }
}

QRect QtDC::Clipped(const QRect& rect) const {
    return m_clip ? rect & *m_clip : rect;
}

COLORREF QtDC::SetTextColor(COLORREF color) {
    return std::exchange(m_textColor, color);
}
COLORREF QtDC::SetBkColor(COLORREF color) {
    return std::exchange(m_backColor, color);
}
int QtDC::SetBkMode(int nMode) {
    return std::exchange(m_nBkMode, nMode);
}

void QtDC::WavyLine(int x1, int x2, int y, COLORREF color) {
    if (x2 <= x1) return;
    // A zigzag of one-pixel steps between the top and the bottom row of its band.
    const int bottom = y + kWavyLineHeight - 1;
    QPolygon points;
    const int step = kWavyLineHeight - 1;
    // One point past the end, which the clip cuts, so the line reaches x2 whatever its width.
    for (int x = x1; x < x2 + step; x += step) {
        points << QPoint(x, ((x - x1) / step) % 2 == 0 ? bottom : y);
    }
    const QRect band = Clipped(QRect(x1, y, x2 - x1, kWavyLineHeight));
    if (band.isEmpty()) return;
    QPainter painter(&m_image);
    painter.setClipRect(band);
    painter.setPen(QPen(ColorOf(color), 1));
    painter.drawPolyline(points);
    if (m_changed) m_changed(band);
}
