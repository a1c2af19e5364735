// Rows moved by the window when the view scrolls, up, down or sideways: the same pixels as
// drawing every row again.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

#include "platform/constants.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

// Checks that scrolling by moving rows already drawn gives the same pixels as a full redraw.
// BeforeStart writes a file of varied lines, and AfterStart sizes the window so that it has to
// scroll. The one test then runs a table of steps on a single program; each step starts from the
// state the last one left, so their order matters. After each step the screen is compared with the
// view's image, the visible scroll bars with a fresh paint of themselves, and the image with the
// one a forced paint produces.
void Wheel(QWidget* view, int angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint at(100, 100);
    // Qt counts wheel angles in eighths of a degree, 120 for a usual notch, positive away from the
    // user: -240 is two notches down.
    QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, which an event built in code does not
    // claim by itself.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(view, &event);
}

void Keys(QWidget* view, Qt::Key key, int n, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (int i = 0; i < n; ++i)
        QTest::keyClick(view, key, mods);
}

}  // namespace

class ScrollPixelsTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void movedRowsMatchAFullRedraw();

  private:
    // Lines of Cyrillic and Latin, unknown words that get marks, empty and repeated lines.
    void BeforeStart(std::vector<std::string>& args) override {
        // A failing QVERIFY only returns from this function; init then sees the failure and starts
        // no program.
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("lines.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 150; ++i) {
            QByteArray line = QByteArray::number(i);
            if (i % 7 == 0) line = "";
            if (i % 11 == 0) line = "the same line";
            if (i % 3 == 0) line += " \xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0 qwzxv";
            if (i % 5 == 0) line += " Hello, world \xd9\xb8\xeb\xea";
            line += QByteArray(i % 13, 'a');
            // A line long enough to be drawn as the part the window shows.
            if (i == 20) {
                for (int k = 0; k < 8000; ++k)
                    line += " qwzxv \xec\xe8\xf0";
            }
            if (i % 17 == 0) {
                for (int k = 0; k < 12; ++k)
                    line += " \xe4\xeb\xe8\xed\xed\xe0\xff long fjord";
            }
            file.write(line + "\r\n");
        }
        // Closing writes out what the file object still buffers, before the program opens the file
        // by its path.
        file.close();
        args = {path.toStdString()};
    }
    void AfterStart() override {
        Frame().resize(640, 420);
        QTRY_VERIFY(View()->VerticalBar()->isVisible());
        QApplication::processEvents();
    }
    // A member, not a local of BeforeStart, because the folder is deleted with this object and the
    // program needs the file later.
    QTemporaryDir m_dir;
};

void ScrollPixelsTest::movedRowsMatchAFullRedraw() {
    QWidget* view = View();
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"Down past the last row", [&] { Keys(view, Qt::Key_Down, 30); }},
        {"Shift+Down selecting while scrolling",
         [&] { Keys(view, Qt::Key_Down, 4, Qt::ShiftModifier); }},
        {"wheel down", [&] { Wheel(view, -240); }},
        {"wheel up", [&] { Wheel(view, 120); }},
        {"typing over the selection on moved rows", [&] { Type(view, "xyz"); }},
        {"Up past the first row", [&] { Keys(view, Qt::Key_Up, 40); }},
        {"PgDn", [&] { Keys(view, Qt::Key_PageDown, 2); }},
        {"the bar's line step",
         [&] {
             // Down, up, down leaves a net step of one, which the loop's scroll check needs; a
             // balanced pair would end at the same top line.
             View()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             View()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
             View()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"Ctrl+End and wheel up",
         [&] {
             QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
             Wheel(view, 120);
         }},
        {"End of a long line",
         [&] {
             QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);  // the first line
             Keys(view, Qt::Key_Down, 16);
             QTest::keyClick(view, Qt::Key_End);
         }},
        {"past the right edge by typing", [&] { Type(view, "typed"); }},
        {"typing Backspace on a row moved sideways", [&] { Keys(view, Qt::Key_Backspace, 3); }},
        {"Shift+wheel", [&] { Wheel(view, 120, Qt::ShiftModifier); }},
        {"the horizontal bar's steps",
         [&] {
             View()->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
             View()->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
             View()->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"Left past the left edge", [&] { Keys(view, Qt::Key_Left, 60); }},
        {"Home", [&] { QTest::keyClick(view, Qt::Key_Home); }},
        {"End of the line drawn as its visible part",
         [&] {
             Keys(view, Qt::Key_Down, 3);
             QTest::keyClick(view, Qt::Key_End);
         }},
        {"the horizontal bar's steps beside that line",
         [&] {
             View()->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
             View()->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             View()->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
         }},
        {"Left along that line past the left edge", [&] { Keys(view, Qt::Key_Left, 150); }},
        {"Home of that line", [&] { QTest::keyClick(view, Qt::Key_Home); }},
        {"past the right edge of a one-line text by typing",
         [&] {
             QTest::keyClick(view, Qt::Key_A, Qt::AltModifier);  // Select All
             QTest::keyClick(view, Qt::Key_Delete);
             Type(view, QString(90, 'w'));
         }},
        {"past the right edge of the second line by typing", [&] {
             Keys(view, Qt::Key_Return, 1);
             // The loop compares offsets only before and after the whole step, so this line has to
             // end at another horizontal offset than the 90 w's did.
             Type(view, QString(80, 'm'));
         }}};
    for (const Step& step : steps) {
        const int top = Editor()->TopLine();
        const int scrollX = Editor()->ScrollX();
        step.act();
        QApplication::processEvents();
        // A step that scrolls nothing would prove nothing, so it fails. Only names that begin with
        // "typing " are exempt; "past the right edge by typing" does not begin so and must scroll.
        QVERIFY2(Editor()->TopLine() != top || Editor()->ScrollX() != scrollX ||
                     QByteArray(step.name).startsWith("typing "),
                 step.name);
        // What the window shows is the image, but for the caret over it.
        const QImage moved = View()->BackingImage();
        // What the window holds, not a fresh paint: the screen's copy of the frame's pixels.
        const QPoint at = View()->mapTo(&Frame(), QPoint(0, 0));
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(Frame().winId(), at.x(), at.y(), View()->width(), View()->height())
                .toImage();
        QCOMPARE(shown.size(), moved.size());
        const QRect caret = View()->CaretRect();
        const RECT client = View()->GetClientRect();
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (caret.contains(x, y)) continue;
                if (!(PixelAt(shown, x, y) == PixelAt(moved, x, y))) {
                    QFAIL(qPrintable(QString("%1: shown pixel %2,%3 differs from the image")
                                         .arg(step.name)
                                         .arg(x)
                                         .arg(y)));
                }
            }
        }
        // The scroll bars show what painting them afresh gives: one left unrepainted for a new
        // value looks the same.
        for (QScrollBar* bar : {View()->VerticalBar(), View()->HorizontalBar()}) {
            // A hidden bar has no pixels in the window to compare.
            if (!bar->isVisible()) continue;
            const QPoint barAt = bar->mapTo(&Frame(), QPoint(0, 0));
            const QImage barShown =
                QGuiApplication::primaryScreen()
                    ->grabWindow(Frame().winId(), barAt.x(), barAt.y(), bar->width(), bar->height())
                    .toImage();
            // Here grab() makes the bar paint itself anew, while grabWindow above reads what is
            // already on the screen.
            const QImage barFresh = bar->grab().toImage();
            QCOMPARE(barShown.size(), barFresh.size());
            for (int y = 0; y < barFresh.height(); ++y) {
                for (int x = 0; x < barFresh.width(); ++x) {
                    if (!(PixelAt(barShown, x, y) == PixelAt(barFresh, x, y))) {
                        QFAIL(qPrintable(QString("%1: a scroll bar's pixel %2,%3 is stale")
                                             .arg(step.name)
                                             .arg(x)
                                             .arg(y)));
                    }
                }
            }
        }
        // A paint request draws every row again.
        Editor()->SendMessage(WM_PAINT);
        // The copy in "moved" keeps the pixels from before this paint, because QImage copies share
        // their data only until one is written to. The paint comes last in the step, since the
        // screen checks need the state the scroll left.
        const QImage& redrawn = View()->BackingImage();
        // Grows to the bounding box of the differing pixels: (3,5) and (10,7) give 3,5 8x3. It
        // stays null when none differ, as uniting a null rectangle with another yields the other.
        // The caret is not skipped here, for it is drawn over the image and not into it.
        QRect differing;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (!(PixelAt(redrawn, x, y) == PixelAt(moved, x, y)))
                    differing |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(differing.isNull(),
                 qPrintable(QString("%1: the moved rows differ from a redraw in %2,%3 %4x%5")
                                .arg(step.name)
                                .arg(differing.x())
                                .arg(differing.y())
                                .arg(differing.width())
                                .arg(differing.height())));
    }
}

VESTRUM_QT_SUITE(ScrollPixelsTest)
#include "scroll_pixels_test.moc"
