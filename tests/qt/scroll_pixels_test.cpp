// Rows moved by the window when the view scrolls: the same pixels as drawing every row again.
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

#include "platform/constants.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

void Wheel(QWidget* view, int angle) {
    const QPoint at(100, 100);
    QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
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
            file.write(line + "\r\n");
        }
        file.close();
        args = {path.toStdString()};
    }
    void AfterStart() override {
        Frame().resize(640, 420);
        QTRY_VERIFY(View()->VerticalBar()->isVisible());
        QApplication::processEvents();
    }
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
        {"typing on a moved row", [&] { Type(view, "xyz"); }},
        {"Up past the first row", [&] { Keys(view, Qt::Key_Up, 40); }},
        {"PgDn", [&] { Keys(view, Qt::Key_PageDown, 2); }},
        {"the bar's line step",
         [&] {
             View()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             View()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
             View()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"Ctrl+End and wheel up", [&] {
             QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
             Wheel(view, 120);
         }}};
    for (const Step& step : steps) {
        const int top = Editor()->TopLine();
        step.act();
        QApplication::processEvents();
        QVERIFY2(Editor()->TopLine() != top || QByteArray(step.name).startsWith("typing"),
                 step.name);
        // What the widget shows is the image, but for the caret over it.
        const QImage moved = View()->BackingImage();
        const QImage shown = View()->grab().toImage();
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
        // A paint request draws every row again.
        Editor()->SendMessage(WM_PAINT);
        QVERIFY2(View()->BackingImage() == moved, step.name);
    }
}

VESTRUM_QT_SUITE(ScrollPixelsTest)
#include "scroll_pixels_test.moc"
