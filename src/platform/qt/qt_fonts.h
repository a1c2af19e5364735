// Fonts on Qt: a logical font becomes a QFont, with a per-byte advance table that drawing obeys.
#pragma once

#include <QFont>
#include <QRawFont>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/font.h"

// A realised font: the QFont, its ascent, and the advance of each Windows-1251 byte.
struct QtFontFace {
    QFont font;
    int ascent = 0;
    int cellHeight = 0;
    std::array<int, 256> advances{};
    // The font's own glyph of each byte's display character, so that a run is drawn in one call;
    // 0 where the font lacks it and drawing the character alone takes a fallback font.
    QRawFont raw;
    std::array<quint32, 256> glyphs{};
};

// The faces of the logical fonts the program uses, each made once and kept.
class QtFontCache {
  public:
    // A positive height is a cell height, as the platform reads it: the pixel size whose ascent
    // plus descent is that height.
    const QtFontFace& Realise(const LOGFONT& lf);

  private:
    using Key = std::tuple<std::string, int, int, bool>;
    std::map<Key, std::unique_ptr<QtFontFace>> m_faces;
};

// The character drawn for a byte; bytes without a visible character (control bytes, 0x98) are
// drawn as a small box so that they can be seen and measured.
QChar DisplayCharacter(unsigned char byte);
