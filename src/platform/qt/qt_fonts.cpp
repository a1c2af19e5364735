// Font realisation: face, cell height, full hinting and no kerning, so advances add up exactly.
#include "platform/qt/qt_fonts.h"

#include <QFontMetrics>

#include "platform/codepage.h"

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
    // The largest pixel size whose ascent and descent fit the cell.
    int pixelSize = cell;
    for (; pixelSize > 4; --pixelSize) {
        const QFontMetrics metrics(MakeFont(lf, pixelSize));
        if (metrics.ascent() + metrics.descent() <= cell) break;
    }
    face->font = MakeFont(lf, pixelSize);
    const QFontMetrics metrics(face->font);
    face->ascent = metrics.ascent();
    face->cellHeight = cell;
    for (int b = 0; b < 256; ++b) {
        face->advances[static_cast<size_t>(b)] =
            metrics.horizontalAdvance(DisplayCharacter(static_cast<unsigned char>(b)));
    }
    slot = std::move(face);
    return *slot;
}
