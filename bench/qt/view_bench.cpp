// Cost per key in the real window offscreen: Qt key events into the program, the paint included.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../sample_text.h"
#include "qt_program.h"

namespace {

// Counts the paints the view gets, so that a figure is known to include one.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Figures {
    double median = 0;  // microseconds a key
    double mean = 0;
    double max = 0;
};

Figures Summarise(std::vector<double> us) {
    Figures f;
    if (us.empty()) return f;
    std::sort(us.begin(), us.end());
    f.median = us[us.size() / 2];
    double sum = 0;
    for (const double u : us)
        sum += u;
    f.mean = sum / static_cast<double>(us.size());
    f.max = us.back();
    return f;
}

// A Windows-1251 text of nLines sample lines, CR LF, written once for the run.
QString WriteText(const QString& folder, int nLines) {
    const QString path = folder + QString("/text-%1.txt").arg(nLines);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    SampleText text;
    std::string chunk;
    for (int i = 0; i < nLines; ++i) {
        chunk += text.NextLine();
        chunk += "\r\n";
        if (chunk.size() > (1u << 20)) {
            file.write(chunk.data(), static_cast<qint64>(chunk.size()));
            chunk.clear();
        }
    }
    file.write(chunk.data(), static_cast<qint64>(chunk.size()));
    return path;
}

// One key pressed and released, then everything the window queued, its paint among it.
void KeyAndPaint(QWidget* view, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view, key, mods);
    QApplication::processEvents();
}

// The end of the text: Ctrl+PgDn takes the caret to the last line, End to its end.
void ToTheEnd(QWidget* view) {
    KeyAndPaint(view, Qt::Key_PageDown, Qt::ControlModifier);
    KeyAndPaint(view, Qt::Key_End);
}

class Bench {
  public:
    Bench(const QString& path, int nLines) : m_nLines(nLines) {
        QElapsedTimer start;
        start.start();
        m_program = std::make_unique<QtProgram>();
        m_program->Start({path.toStdString()});
        m_program->Frame().resize(1280, 1024);
        if (!QTest::qWaitForWindowExposed(&m_program->Frame())) std::fputs("not exposed\n", stderr);
        QApplication::processEvents();
        View()->installEventFilter(&m_paints);
        View()->setFocus();
        QApplication::processEvents();
        m_startMs = static_cast<double>(start.nsecsElapsed()) / 1e6;
    }
    // From the start of the program to its first page shown in the 1280 x 1024 window.
    double StartMs() const { return m_startMs; }
    ~Bench() {
        m_program.reset();
        QApplication::processEvents();
    }

    QWidget* View() { return &m_program->View(); }

    // Times each of nKeys calls of step; reports the figures per call.
    void Time(const char* name, int nKeys, const std::function<void()>& step) {
        std::vector<double> us;
        us.reserve(static_cast<size_t>(nKeys));
        const int paintsBefore = m_paints.paints;
        QElapsedTimer timer;
        for (int i = 0; i < nKeys; ++i) {
            timer.start();
            step();
            us.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        }
        const Figures f = Summarise(us);
        std::printf(
            "%-28s %9d lines %6d keys  median %8.1f us  mean %8.1f us  max %8.1f us"
            "  paints %d\n",
            name, m_nLines, nKeys, f.median, f.mean, f.max, m_paints.paints - paintsBefore);
        std::fflush(stdout);
    }

  private:
    double m_startMs = 0;
    int m_nLines;
    std::unique_ptr<QtProgram> m_program;
    PaintCounter m_paints;
};

void RunText(const QString& folder, int nLines, const QString& only) {
    const QString path = WriteText(folder, nLines);
    const auto wanted = [&only](const char* name) {
        return only.isEmpty() || QString(name).contains(only);
    };
    if (wanted("type-inside")) {
        // A letter and Backspace at the end of the last line: the row changes, nothing scrolls.
        Bench b(path, nLines);
        std::printf("%-28s %9d lines  start to first page %8.1f ms\n", "start", nLines,
                    b.StartMs());
        ToTheEnd(b.View());
        b.Time("type-inside (key+Backspace)", 500, [&b] {
            KeyAndPaint(b.View(), Qt::Key_A);
            KeyAndPaint(b.View(), Qt::Key_Backspace);
        });
    }
    if (wanted("type-past-edge")) {
        // 1000 letters from the end of the text: past the right edge every key scrolls sideways.
        Bench b(path, nLines);
        ToTheEnd(b.View());
        b.Time("type-past-edge (1000 keys)", 1000, [&b] { KeyAndPaint(b.View(), Qt::Key_A); });
    }
    if (wanted("pgdn") && nLines > 1) {
        // Pages down from the first line, as far as the text or the keys go.
        Bench b(path, nLines);
        KeyAndPaint(b.View(), Qt::Key_PageUp, Qt::ControlModifier);
        b.Time("pgdn", std::min(200, nLines / 70 + 1),
               [&b] { KeyAndPaint(b.View(), Qt::Key_PageDown); });
    }
    if (wanted("line-down") && nLines > 1) {
        // Down from the last visible row: the window scrolls a line each key.
        Bench b(path, nLines);
        KeyAndPaint(b.View(), Qt::Key_PageUp, Qt::ControlModifier);
        for (int i = 0; i < 70; ++i)
            KeyAndPaint(b.View(), Qt::Key_Down);
        b.Time("line-down", std::min(500, std::max(1, nLines - 80)),
               [&b] { KeyAndPaint(b.View(), Qt::Key_Down); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen, with settings and data folders of its own: never the user's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + "/data").toUtf8());
    QDir().mkpath(scratch.path() + "/config");
    QDir().mkpath(scratch.path() + "/data");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName("Vestrum");
    // vestrum_bench_qt_view [CASE [LINES]]: only the cases whose name contains CASE, only on a
    // text of LINES lines.
    const QString only = argc > 1 ? QString(argv[1]) : QString();
    std::vector<int> sizes = {1, 100, 1000000};
    if (argc > 2) sizes = {std::max(1, std::atoi(argv[2]))};
    for (const int nLines : sizes)
        RunText(scratch.path(), nLines, only);
    return 0;
}
