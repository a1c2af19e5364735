// The status bar: four fixed panes from the left with the caret position, the two modes and the
// text's form.
#include <QStatusBar>
#include <QtTest>

#include "program_fixture.h"
#include "suites.h"

// Drives the real window with key presses and reads back the labels of the status bar. One test
// follows the texts through typing, caret moves and the two mode switches. Its steps build on each
// other, so each expected list depends on the keys sent before it. The other test compares the
// panes' rectangles before and after the window grows.
class StatusBarTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void panesFollowTheCaretAndTheModes();
    void panesKeepTheirPlacesWhenTheWindowWidens();

  private:
    // Keeps the order of StatusPanes(), so a comparison checks each pane's place as well as its
    // text.
    QStringList Texts() {
        QStringList texts;
        for (const QLabel* pane : m_program->Frame().StatusPanes())
            texts << pane->text();
        return texts;
    }
};

void StatusBarTest::panesFollowTheCaretAndTheModes() {
    QCOMPARE(m_program->Frame().StatusPanes().size(), size_t{4});
    // Lines count from 1 and columns from 0, so an empty text stands at Ln 1, Col 0.
    QCOMPARE(Texts(), (QStringList{"Ln 1, Col 0", " Latin", " ASCII", "Windows-1251"}));

    Type(View(), "ab");
    QCOMPARE(Texts(), (QStringList{"Ln 1, Col 2", " Latin", " ASCII", "Windows-1251"}));
    QTest::keyClick(View(), Qt::Key_Return);
    QCOMPARE(Texts().front(), QString("Ln 2, Col 0"));
    // Alt+C changes the second pane alone.
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(Texts(), (QStringList{"Ln 2, Col 0", " Cyrillic", " ASCII", "Windows-1251"}));
    // Alt+U changes two panes at once: the mode and the name of the encoding.
    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(Texts(), (QStringList{"Ln 2, Col 0", " Cyrillic", " Unicode", "UTF-16LE"}));
    // Caret moves without an edit update it too.
    QTest::keyClick(View(), Qt::Key_Up);
    QTest::keyClick(View(), Qt::Key_End);
    QCOMPARE(Texts().front(), QString("Ln 1, Col 2"));
    // A second press of each key switches its mode back, while the caret pane stays as it was.
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(Texts(), (QStringList{"Ln 1, Col 2", " Latin", " ASCII", "Windows-1251"}));
}

void StatusBarTest::panesKeepTheirPlacesWhenTheWindowWidens() {
    const auto& panes = m_program->Frame().StatusPanes();
    // Copies the rectangles out, so the list taken before the resize does not follow the labels
    // when they move.
    const auto geometries = [&panes] {
        QList<QRect> rects;
        for (const QLabel* pane : panes)
            rects << pane->geometry();
        return rects;
    };
    const QList<QRect> before = geometries();
    // From the left, in order, each as wide as its indicator string: the first is the widest.
    QVERIFY(before[0].left() < 10);
    QVERIFY(before[0].right() < before[1].left());
    QVERIFY(before[1].right() < before[2].left());
    QVERIFY(before[2].right() < before[3].left());
    QVERIFY(before[0].width() > before[1].width());
    // Equal minimum and maximum widths fix a pane's width, so the layout cannot stretch it.
    for (const QLabel* pane : panes)
        QCOMPARE(pane->minimumWidth(), pane->maximumWidth());
    // Every text fits its pane.
    Type(View(), "a");
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    for (const QLabel* pane : panes) {
        QVERIFY(pane->fontMetrics().horizontalAdvance(pane->text()) <=
                pane->contentsRect().width());
    }

    m_program->Frame().resize(m_program->Frame().width() + 200, m_program->Frame().height());
    // The layout may follow the resize only later; without this wait the rectangles could be
    // compared before anything had a chance to move.
    QTRY_COMPARE(m_program->Frame().statusBar()->width(), m_program->Frame().width());
    QCOMPARE(geometries(), before);
}

// Defines RunStatusBarTest, the function suites.h declares.
VESTRUM_QT_SUITE(StatusBarTest)

#include "status_bar_test.moc"
