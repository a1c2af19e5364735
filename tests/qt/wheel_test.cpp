// The mouse wheel through the real view widget: notches, touchpad parts, Shift and the tilt wheel.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include "program_fixture.h"
#include "suites.h"

namespace {

// One wheel event as Qt delivers it: angle in eighths of a degree (120 a notch; Qt's x is
// positive to the left).
struct Turn {
    QPoint angle;
    Qt::KeyboardModifiers mods;
};
using Turns = QList<Turn>;

// As from the window system (sendEvent would unmark it): Qt passes only such a turn on to the
// parent when a widget leaves it unused.
void Send(QWidget* target, QPoint at, const Turn& turn) {
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), turn.angle,
                      Qt::NoButton, turn.mods, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

}  // namespace

Q_DECLARE_METATYPE(Turns)

class WheelTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void turnsOverTheText_data();
    void turnsOverTheText();
    void turnLeftUnusedByABarDoesNotScrollTheText();

  private:
    // 60 lines far wider than the window: both bars are shown.
    void BeforeStart(std::vector<std::string>& args) override {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("lines.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 60; ++i)
            file.write(QByteArray::number(i) + ' ' + QByteArray(300, 'a') + "\r\n");
        file.close();
        args = {path.toStdString()};
    }
    void AfterStart() override {
        QVERIFY(View()->VerticalBar()->isVisible());
        QVERIFY(View()->HorizontalBar()->isVisible());
    }
    QPoint OverTheText() const { return QPoint(50, 50); }
    QTemporaryDir m_dir;
};

void WheelTest::turnsOverTheText_data() {
    QTest::addColumn<Turns>("turns");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<int>("scrollX");
    const Qt::KeyboardModifiers none;
    const QPoint down(0, -120);
    const QPoint right(-120, 0);
    QTest::newRow("a notch down scrolls three lines") << Turns{{down, none}} << 3 << 0;
    QTest::newRow("two notches down and one up")
        << Turns{{down, none}, {down, none}, {-down, none}} << 3 << 0;
    QTest::newRow("four touchpad quarters make a notch")
        << Turns{{down / 4, none}, {down / 4, none}, {down / 4, none}, {down / 4, none}} << 3 << 0;
    QTest::newRow("three quarters do nothing")
        << Turns{{down / 4, none}, {down / 4, none}, {down / 4, none}} << 0 << 0;
    QTest::newRow("the tilt wheel right scrolls 48 pixels") << Turns{{right, none}} << 0 << 48;
    QTest::newRow("and left back") << Turns{{right, none}, {-right, none}} << 0 << 0;
    QTest::newRow("shift with a notch down scrolls right")
        << Turns{{down, Qt::ShiftModifier}} << 0 << 48;
    QTest::newRow("both axes in one event") << Turns{{down + right, none}} << 3 << 48;
    QTest::newRow("ctrl with either wheel does nothing")
        << Turns{{down, Qt::ControlModifier}, {right, Qt::ControlModifier}} << 0 << 0;
}

void WheelTest::turnsOverTheText() {
    QFETCH(Turns, turns);
    QFETCH(int, topLine);
    QFETCH(int, scrollX);
    for (const Turn& turn : turns)
        Send(View(), OverTheText(), turn);
    QCOMPARE(Editor()->TopLine(), topLine);
    QCOMPARE(Editor()->ScrollX(), scrollX);
    // The bars show where the text went.
    QCOMPARE(View()->VerticalBar()->value(), topLine);
    QCOMPARE(View()->HorizontalBar()->value(), scrollX);
}

void WheelTest::turnLeftUnusedByABarDoesNotScrollTheText() {
    Send(View(), OverTheText(), Turn{QPoint(0, -120), {}});
    QCOMPARE(Editor()->TopLine(), 3);
    // The horizontal bar at its start cannot take a turn up; Qt passes it on to the view, over
    // which it did not happen.
    QScrollBar* bar = View()->HorizontalBar();
    Send(bar, QPoint(bar->width() / 2, bar->height() / 2), Turn{QPoint(0, 120), {}});
    QCOMPARE(Editor()->TopLine(), 3);
    QCOMPARE(Editor()->ScrollX(), 0);
}

VESTRUM_QT_SUITE(WheelTest)
#include "wheel_test.moc"
