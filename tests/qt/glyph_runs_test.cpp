// Drawing a run in one call: the same pixels as drawing each glyph alone at its measured place.
#include <QtTest>

#include <string>

#include "platform/qt/qt_dc.h"
#include "suites.h"

namespace {

// The way runs were drawn before: one drawText per glyph at the sum of the advances before it.
void DrawGlyphByGlyph(QImage& image, const QtFontFace& face, int x, int y, const std::string& s,
                      QColor text, QColor back, bool opaque) {
    // The width takes every byte's advance, spaces included, since it sets both the clip and the
    // filled background. A run of "a b" thus gets a cell of three advances even though only two
    // glyphs leave ink.
    int width = 0;
    for (const char c : s)
        width += face.advances[static_cast<unsigned char>(c)];
    const QRect cell(x, y, width, face.cellHeight);
    QPainter painter(&image);
    // Clipping to the cell cuts the ink that a glyph would put beyond the run, such as the
    // overhang of a slanted last letter, so TextOut has to cut at the same edges to match.
    painter.setClipRect(cell);
    if (opaque) painter.fillRect(cell, back);
    painter.setFont(face.font);
    painter.setPen(text);
    int at = x;
    for (const char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        // A space leaves no ink, but its advance is still added below; otherwise the letters after
        // it would move left.
        if (byte != ' ') {
            // QPainter places text by its baseline, so the ascent is added to turn the top of the
            // cell into the point drawText wants.
            painter.drawText(QPoint(at, y + face.ascent), QString(DisplayCharacter(byte)));
        }
        at += face.advances[byte];
    }
}

LOGFONT Font(const char* face, int height, int weight, bool italic) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfFaceName = face;
    return lf;
}

}  // namespace

class GlyphRunsTest : public QObject {
    Q_OBJECT

  private slots:
    void runsMatchGlyphByGlyph();
};

void GlyphRunsTest::runsMatchGlyphByGlyph() {
    const LOGFONT fonts[] = {
        Font("Verdana", 16, 400, false), Font("Verdana", 16, 700, false),
        Font("Tahoma", 14, 400, false),  Font("MS Sans Serif", 13, 400, false),
        Font("Verdana", 16, 400, true),
    };
    // Windows-1251 bytes: Latin, Cyrillic, spaces, pairs that kerning would move, the display
    // boxes of control bytes and 0x98, and every byte at once.
    std::string every;
    // Zero is left out, which gives 255 bytes. The counter is an int because an unsigned char
    // could never reach 256 and the loop would not end.
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    const std::string texts[] = {
        "Hello, world",
        "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xa8\xe6 \xd9\xb8\xeb\xea\xed\xe8",
        "   leading and trailing   ",
        " ",
        "AVTo fly; Wiy, f j",
        std::string("ctl\x01\x02\x1f\x7f\x98 end"),
        "\xc0\xc1\xc2\xc3\xc4\xc5\xa8\xc6\xc7\xc8\xc9\xca\xcb\xcc\xcd\xce\xcf\xd0",
        every,
    };
    struct Colours {
        QColor text;
        QColor back;
        bool opaque;
    };
    const Colours colours[] = {
        {QColor(0, 0, 0), QColor(255, 255, 245), true},
        {QColor(255, 255, 255), QColor(0, 150, 128), true},
        {QColor(0, 0, 0), QColor(255, 255, 245), false},
    };
    // The second place starts left of the image and the third has only 27 of the 640 columns to
    // its right, so longer runs are also compared where the image edges cut them.
    const QPoint places[] = {{2, 2}, {-7, 19}, {613, 40}};
    // One cache serves both sides: the face measured for the expected picture and the font
    // realised for the DC come from the same place.
    QtFontCache cache;
    for (const LOGFONT& lf : fonts) {
        const QtFontFace& face = cache.Realise(lf);
        CFont font;
        font.CreateFontIndirect(lf);
        for (const std::string& text : texts) {
            for (const Colours& c : colours) {
                QImage expected(640, 64, QImage::Format_RGB32);
                // The fill differs from both background colours, so a background painted in
                // transparent mode, or outside the cell, shows up as a difference.
                expected.fill(QColor(200, 210, 220));
                QImage drawn = expected;
                QtDC dc(cache, drawn, nullptr);
                dc.SelectObject(&font);
                dc.SetTextColor(static_cast<COLORREF>(c.text.red() | (c.text.green() << 8) |
                                                      (c.text.blue() << 16)));
                // A COLORREF keeps red in the lowest byte: QColor(0, 150, 128) becomes 0x809600.
                dc.SetBkColor(static_cast<COLORREF>(c.back.red() | (c.back.green() << 8) |
                                                    (c.back.blue() << 16)));
                dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
                for (const QPoint& at : places) {
                    DrawGlyphByGlyph(expected, face, at.x(), at.y(), text, c.text, c.back,
                                     c.opaque);
                    dc.TextOut(at.x(), at.y(), text.data(), static_cast<int>(text.size()));
                }
                // QVERIFY2 leaves the function at the first mismatch, so the message has to
                // identify the combination by itself.
                QVERIFY2(drawn == expected,
                         qPrintable(QString("%1 %2, text of %3 bytes, colour %4")
                                        .arg(QString::fromStdString(lf.lfFaceName))
                                        .arg(lf.lfWeight)
                                        .arg(text.size())
                                        .arg(c.text.name())));
            }
        }
    }
}

VESTRUM_QT_SUITE(GlyphRunsTest)
#include "glyph_runs_test.moc"
