// Font realisation: face, cell height, full hinting and no kerning, so advances add up exactly.
#include "platform/qt/qt_fonts.h"

#include <QFontMetrics>

#include <algorithm>

#include "base/codepage.h"

namespace {

QFont MakeFont(const LOGFONT& lf, int pixelSize) {
    QFont font(QString::fromStdString(lf.lfFaceName));
    font.setPixelSize(pixelSize);
    font.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic != 0);
    font.setKerning(false);
    // Integer advances of prefixes are additive only with full hinting.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

QChar DisplayCharacter(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F || byte == 0x98) return QChar(0x25AB);  // ▫
    return QChar(static_cast<char16_t>(Cp1251ToUnicode(byte)));
}

const QtFontFace& QtFontCache::Realise(const LOGFONT& lf) {
    const Key key{lf.lfFaceName, lf.lfHeight, lf.lfWeight, lf.lfItalic != 0};
    auto& slot = m_faces[key];
    if (slot) return *slot;
    auto face = std::make_unique<QtFontFace>();
    const int cell = lf.lfHeight > 0 ? lf.lfHeight : (lf.lfHeight < 0 ? -lf.lfHeight : 16);
    // The largest pixel size whose ascent and descent fit the cell and whose every glyph's ink,
    // accents over capitals included, stays inside it.
    int pixelSize = cell;
    int baseline = 0;
    for (; pixelSize > 4; --pixelSize) {
        const QFontMetrics metrics(MakeFont(lf, pixelSize));
        if (metrics.ascent() + metrics.descent() > cell) continue;
        int inkTop = 0;
        int inkBottom = 0;
        for (int b = 0x20; b < 256; ++b) {
            const QRect ink =
                metrics.tightBoundingRect(QString(DisplayCharacter(static_cast<unsigned char>(b))));
            if (ink.isEmpty()) continue;
            inkTop = std::min(inkTop, ink.top());
            inkBottom = std::max(inkBottom, ink.bottom());
        }
        if (-inkTop + inkBottom + 1 <= cell) {
            // The baseline as low as the font asks, but never so low that ink leaves the cell.
            baseline = std::min(std::max(metrics.ascent(), -inkTop), cell - 1 - inkBottom);
            break;
        }
    }
    face->font = MakeFont(lf, pixelSize);
    const QFontMetrics metrics(face->font);
    face->ascent = baseline > 0 ? baseline : metrics.ascent();
    face->cellHeight = cell;
    face->raw = QRawFont::fromFont(face->font);
    for (int b = 0; b < 256; ++b) {
        const QChar ch = DisplayCharacter(static_cast<unsigned char>(b));
        face->advances[static_cast<size_t>(b)] = metrics.horizontalAdvance(ch);
        if (face->raw.isValid() && face->raw.supportsCharacter(ch)) {
            const QList<quint32> glyph = face->raw.glyphIndexesForString(QString(ch));
            if (glyph.size() == 1) face->glyphs[static_cast<size_t>(b)] = glyph.front();
        }
    }
    slot = std::move(face);
    return *slot;
}
