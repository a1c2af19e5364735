// The Qt tests' fixture: the whole program on the offscreen platform and helpers to drive it.
#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qt_program.h"

class QAction;
class QMenu;

// Empties the settings (the INI file under XDG_CONFIG_HOME) and the clipboard.
void ResetDesktop();
// The path of the program's INI file.
QString SettingsPath();

// The program assembled as the entry point assembles it, started and shown.
std::unique_ptr<QtProgram> StartProgram(const std::vector<std::string>& args = {});
// Ends a program and lets Qt deliver what its windows left queued.
void EndProgram(std::unique_ptr<QtProgram>& program);

// The text lines of the editor, as Unicode.
QStringList Lines(QtProgram& program);
// A Windows-1251 byte string as Unicode.
QString FromCp1251(std::string_view bytes);

// One key as a keyboard gives it to the program: the Qt key, the text the layout makes of it,
// and the modifiers held.
struct KeyStroke {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers mods;
};
using KeyStrokes = QList<KeyStroke>;
Q_DECLARE_METATYPE(KeyStrokes)

// A key with modifiers and the text a US keyboard gives it (none under Ctrl or Alt).
KeyStroke Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {});
// A character typed on a US keyboard (Shift for capitals); any other character arrives as text
// alone, as from another keyboard layout.
KeyStroke Char(QChar ch);
// The strokes that type a text character by character.
KeyStrokes Typing(const QString& text);

// Presses and releases each stroke on a widget through QTest.
void Press(QWidget* widget, const KeyStroke& stroke);
void Press(QWidget* widget, const KeyStrokes& strokes);
void Type(QWidget* widget, const QString& text);

// Answers the modal dialogs that appear, in order: each handler gets the next new modal widget.
// A dialog its handler left open, or one with no handler left, is rejected, so that no test waits
// for a dialog for ever.
class ModalScript {
  public:
    using Handler = std::function<void(QWidget*)>;
    explicit ModalScript(std::vector<Handler> handlers = {});
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The modal widgets that appeared, answered or not.
    int Seen() const { return m_nSeen; }

  private:
    void Poll();

    std::vector<Handler> m_handlers;
    size_t m_nNext = 0;
    int m_nSeen = 0;
    QList<QPointer<QWidget>> m_known;
    QTimer m_timer;
};

// Channels of a pixel.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb PixelAt(const QImage& image, int x, int y);

// The base of the Qt suites: each test function gets a fresh desktop (no settings, an empty
// clipboard) and, unless the suite starts its programs itself, a program started for it; the
// program ends after it. Also the lookups the suites share.
class ProgramTest : public QObject {
    Q_OBJECT

  public:
    enum class Starts { ForEachTest, ByTheTest };
    explicit ProgramTest(Starts starts = Starts::ForEachTest) : m_starts(starts) {}

  private slots:
    void init();
    void cleanup();

  protected:
    // Before the start of each test function's program: its command-line arguments.
    virtual void BeforeStart(std::vector<std::string>& args) { static_cast<void>(args); }
    // After that start.
    virtual void AfterStart() {}

    // Starts the program, ending the one before it.
    void Start(const std::vector<std::string>& args = {});

    QtViewWidget* View() { return &m_program->View(); }
    QtFrameWindow& Frame() { return m_program->Frame(); }
    CQuorvelView* Editor() { return m_program->App().View(); }
    // A menu of the menu bar, and its item with this text (null, with a warning, when none).
    QMenu* Menu(int nIndex);
    QAction* MenuItem(int nMenu, const QString& text);
    // The captions of the program's visible dialogs, sorted.
    QStringList OpenDialogs();

    std::unique_ptr<QtProgram> m_program;

  private:
    Starts m_starts;
};

// The open top-level dialog with this caption, or null.
QWidget* DialogNamed(const QString& caption);
