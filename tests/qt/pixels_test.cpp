// Pixels of the view: background, text and selection colours, and glyphs where measurement says.
#include <QtTest>

#include <algorithm>
#include <string>

#include "base/codepage.h"
#include "platform/font.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

const Rgb kBackground{255, 255, 245};
const Rgb kSelection{0, 150, 128};
constexpr int kLeft = 2;  // the text's left margin
constexpr int kRowTop = 2;
constexpr int kRowHeight = 16;

bool IsDark(const Rgb& p) {
    return p.r < 80 && p.g < 80 && p.b < 80;
}
bool IsWhite(const Rgb& p) {
    return p.r > 230 && p.g > 230 && p.b > 230;
}

std::string ToCp1251(const QString& text) {
    std::string bytes;
    for (const QChar ch : text)
        bytes += static_cast<char>(*UnicodeToCp1251(ch.unicode()));
    return bytes;
}

}  // namespace

class PixelsTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void textAndSelectionColours();
    void shownPixelsAreTheBackingImageAndTheCaret();
    void glyphsLieWhereTheMeasuredWidthsSay();
    void everyCharacterStaysInsideItsRow();

  private:
    void AfterStart() override {
        m_program->Frame().resize(800, 400);
        QTRY_VERIFY(View()->width() > 700);
        // Marks under unknown words would change pixels beside the glyphs measured here.
        m_program->App().View()->SetSpelling(false);
    }
    // The width of a byte prefix in the view's font, measured as the program measures it.
    int Extent(const std::string& bytes) {
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = RUSSIAN_CHARSET;
        lf.lfFaceName = "Verdana";
        CFont font;
        font.CreateFontIndirect(lf);
        const auto dc = View()->GetClientDC();
        dc->SelectObject(&font);
        return dc->GetTextExtent(bytes.data(), static_cast<int>(bytes.size()));
    }
};

void PixelsTest::textAndSelectionColours() {
    const QString text = "Hello, Привет";
    Type(View(), text);
    const int w = Extent(ToCp1251(text));
    const int wHello = Extent("Hello");
    QVERIFY(w > 60);

    QImage image = View()->BackingImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb p = PixelAt(image, x, y);
            const bool inText =
                x >= kLeft - 1 && x <= kLeft + w && y >= kRowTop && y < kRowTop + kRowHeight;
            if (inText) {
                dark += IsDark(p);
            } else if (!(p == kBackground)) {
                QFAIL(qPrintable(QString("stray pixel at %1,%2").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(dark > 30);  // black text

    // ", Привет" selected: exactly its columns are highlighted, with white text.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(View(), Qt::Key_Left);
    QTest::keyClick(View(), Qt::Key_End, Qt::ShiftModifier);
    image = View()->BackingImage();
    int white = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool selected = x >= kLeft + wHello && x < kLeft + w;
        const QByteArray where = "column " + QByteArray::number(x);
        int teal = 0;
        for (int y = kRowTop; y < kRowTop + kRowHeight; ++y) {
            const Rgb p = PixelAt(image, x, y);
            teal += p == kSelection;
            if (selected) {
                QVERIFY2(!(p == kBackground) && !IsDark(p), where);
                white += IsWhite(p);
            }
        }
        if (selected) {
            QVERIFY2(teal > 0, where);
        } else {
            QVERIFY2(teal == 0, where);  // nothing else, not even right of the line's end
        }
    }
    QVERIFY(white > 30);
}

void PixelsTest::shownPixelsAreTheBackingImageAndTheCaret() {
    Type(View(), "abc");
    const int caretX = 1 + Extent("abc");
    // The caret blinks: wait for a picture that shows it.
    QImage shot;
    QRect differing;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            shot = View()->grab().toImage();
            const QImage& backing = View()->BackingImage();
            if (shot.size() != backing.size()) return false;
            differing = QRect();
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    if (!(PixelAt(shot, x, y) == PixelAt(backing, x, y))) {
                        differing |= QRect(x, y, 1, 1);
                    }
                }
            }
            return !differing.isNull();
        }(),
        2000);
    // Only the caret: two pixels wide, a row high, at the measured end of the text.
    QCOMPARE(differing, QRect(caretX, kRowTop, 2, kRowHeight));
    QVERIFY(IsDark(PixelAt(shot, caretX, kRowTop + 8)));
}

void PixelsTest::glyphsLieWhereTheMeasuredWidthsSay() {
    // Pairs that kerning or shaping would move (AV, To, fj, Ту), capitals with marks, descenders.
    const QString text = "AVTo fly; Щёлкни Жук! Ёж Ту-134 Wiy, Йод";
    const std::string bytes = ToCp1251(text);
    QImage before = View()->BackingImage();
    for (int i = 0; i < text.size(); ++i) {
        Press(View(), Char(text[i]));
        const QImage after = View()->BackingImage();
        const int from = kLeft + Extent(bytes.substr(0, static_cast<size_t>(i)));
        const int to = kLeft + Extent(bytes.substr(0, static_cast<size_t>(i) + 1));
        QCOMPARE(to - from, Extent(bytes.substr(static_cast<size_t>(i), 1)));  // widths add up
        int first = -1;
        int last = -1;
        for (int x = 0; x < after.width(); ++x) {
            for (int y = 0; y < after.height(); ++y) {
                if (!(PixelAt(after, x, y) == PixelAt(before, x, y))) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        }
        const QString where = QString("glyph %1 '%2': ink %3..%4, cell %5..%6")
                                  .arg(i)
                                  .arg(text[i])
                                  .arg(first)
                                  .arg(last)
                                  .arg(from)
                                  .arg(to - 1);
        if (text[i] == ' ') {
            QVERIFY2(first < 0 || (first >= from - 1 && last <= to), qPrintable(where));
        } else {
            QVERIFY2(first >= 0, qPrintable(where));  // the glyph left ink
            QVERIFY2(first >= from - 1 && last <= to, qPrintable(where));
        }
        before = after;
    }
    QCOMPARE(Lines(*m_program), QStringList{text});
}

void PixelsTest::everyCharacterStaysInsideItsRow() {
    // Each printable byte alone on the first row: its ink within the row's 16 pixels, where the
    // next repaint of the neighbouring rows or the margin cannot cut it off.
    QStringList outside;
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
        if (byte == 0x7F || byte == 0x98) continue;
        const QChar ch(Cp1251ToUnicode(static_cast<unsigned char>(byte)));
        const QImage before = View()->BackingImage();
        Press(View(), Char(ch));
        const QImage after = View()->BackingImage();
        int top = after.height();
        int bottom = -1;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (!(PixelAt(after, x, y) == PixelAt(before, x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (top < kRowTop || bottom >= kRowTop + kRowHeight) {
            outside << QString("%1 (rows %2..%3)").arg(ch).arg(top - kRowTop).arg(bottom - kRowTop);
        }
        QTest::keyClick(View(), Qt::Key_Backspace);
    }
    QCOMPARE(Lines(*m_program), QStringList{""});
    QVERIFY2(outside.isEmpty(), qPrintable("ink outside the row: " + outside.join(", ")));
}

VESTRUM_QT_SUITE(PixelsTest)

#include "pixels_test.moc"
