// Spelling in the real window: an unknown Russian word gets a red wavy line under its glyphs, with
// the system's dictionary; the View menu item shows and switches the check.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include "base/codepage.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

constexpr int kLeft = 2;  // the text's left margin
constexpr int kRowTop = 2;
constexpr int kRowHeight = 16;

bool IsRed(const Rgb& p) {
    return p.r > 200 && p.g < 90 && p.b < 90;
}

// The columns of red pixels in the first row's text.
std::vector<int> RedColumns(const QImage& image) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = kRowTop; y < kRowTop + kRowHeight; ++y) {
            if (IsRed(PixelAt(image, x, y))) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

}  // namespace

class SpellingTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void anUnknownRussianWordIsUnderlinedInRed();
    void theViewMenuItemShowsAndSwitchesTheCheck();

  private:
    int Extent(const QString& text) {
        const auto dc = View()->GetClientDC();
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = RUSSIAN_CHARSET;
        lf.lfFaceName = "Verdana";
        CFont font;
        font.CreateFontIndirect(lf);
        dc->SelectObject(&font);
        return dc->GetTextExtent(Utf8ToCp1251(text.toStdString()));
    }
};

void SpellingTest::anUnknownRussianWordIsUnderlinedInRed() {
    QVERIFY2(QFile::exists("/usr/share/hunspell/ru_RU.dic"), "the Russian dictionary is needed");
    // A known word, and the unknown one while the caret is still in it: no red anywhere.
    Type(View(), QString::fromUtf8("привет превет"));
    QVERIFY(RedColumns(View()->BackingImage()).empty());

    Type(View(), " ");
    const QImage image = View()->BackingImage();
    const QString picture = QCoreApplication::applicationDirPath() + "/spelling_underline.png";
    image.save(picture);
    qInfo("the painted row: %s", qPrintable(picture));
    const std::vector<int> red = RedColumns(image);
    QVERIFY(!red.empty());
    // Under "превет" alone: from its first glyph to its last, nothing under "привет" or the space.
    const int from = kLeft + Extent(QString::fromUtf8("привет "));
    const int to = kLeft + Extent(QString::fromUtf8("привет превет"));
    QVERIFY2(red.front() >= from && red.back() <= to,
             qPrintable(QString("red %1..%2, word %3..%4")
                            .arg(red.front())
                            .arg(red.back())
                            .arg(from)
                            .arg(to)));
    QVERIFY(red.back() - red.front() >= to - from - 2);
    // In the bottom rows of the text row, below the glyphs' baseline.
    for (int y = kRowTop; y < kRowTop + kRowHeight - 3; ++y)
        QVERIFY(!IsRed(PixelAt(image, (from + to) / 2, y)));
}

void SpellingTest::theViewMenuItemShowsAndSwitchesTheCheck() {
    Type(View(), QString::fromUtf8("превет "));
    QVERIFY(!RedColumns(View()->BackingImage()).empty());
    QAction* item = MenuItem(2, "Check &Spelling");
    QVERIFY(item);
    emit Menu(2)->aboutToShow();
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(RedColumns(View()->BackingImage()).empty());
    emit Menu(2)->aboutToShow();
    QVERIFY(!item->isChecked());
}

VESTRUM_QT_SUITE(SpellingTest)
#include "spelling_test.moc"
