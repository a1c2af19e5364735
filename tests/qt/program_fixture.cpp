// The Qt tests' fixture: starting the program, typing into it, answering its dialogs, the suites'
// base.
#include "program_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "base/codepage.h"
#include "platform/qt/qt_platform.h"

// Starts the whole program inside the test process and drives it with synthetic input.
// ProgramTest::init empties the settings and the clipboard, then starts a program unless the suite
// does that itself, and cleanup ends it. Typed text goes from Typing through Char and Key to
// Press, which sends each stroke to a widget. ModalScript works from a timer, so it can answer a
// dialog while the call that opened it is still waiting.
QString SettingsPath() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Vestrum/Vestrum.conf";
}

void ResetDesktop() {
    QFile::remove(SettingsPath());
    // This file goes too: a starting program that finds no current settings file takes the old one
    // over.
    QFile::remove(QtProfile::OldSettingsFilePath());
    QGuiApplication::clipboard()->clear();
}

std::unique_ptr<QtProgram> StartProgram(const std::vector<std::string>& args) {
    auto program = std::make_unique<QtProgram>();
    if (!program->Start(args)) return program;
    if (!QTest::qWaitForWindowExposed(&program->Frame())) qWarning("the frame is not exposed");
    QApplication::processEvents();
    return program;
}

void EndProgram(std::unique_ptr<QtProgram>& program) {
    program.reset();
    // Whatever the windows queued (the quit after a close, state changes) goes now, while no
    // program listens.
    QTest::qWait(1);
    QApplication::processEvents();
}

QString FromCp1251(std::string_view bytes) {
    QString text;
    // Without the cast a byte from 0x80 up is negative where char is signed: 0xE0 would be passed
    // on as -32.
    for (const char byte : bytes)
        text += QChar(Cp1251ToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

QStringList Lines(QtProgram& program) {
    QStringList lines;
    const CStringList& list = program.App().View()->Lines();
    for (POSITION pos = list.GetHeadPosition(); pos;)
        lines << FromCp1251(CStringList::GetNext(pos));
    return lines;
}

KeyStroke Key(int key, Qt::KeyboardModifiers mods, const QString& text) {
    return KeyStroke{key, text, mods};
}

KeyStroke Char(QChar ch) {
    const char16_t c = ch.unicode();
    // Both cases share one key code: 'c' gives Key_A + 2, which is Key_C, and 'C' gives the same
    // key with Shift.
    if (c >= 'a' && c <= 'z') return Key(Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(ch));
    if (c >= 'A' && c <= 'Z') return Key(Qt::Key_A + (c - 'A'), Qt::ShiftModifier, QString(ch));
    if (c >= 0x20 && c < 0x7F) {
        // Qt names the other printable ASCII keys by their character.
        const bool shifted = QString("~!@#$%^&*()_+{}|:\"<>?").contains(ch);
        return Key(c, shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
    }
    // A newline ends here too: it is sent as text under Key_unknown, not as Return, so a test that
    // wants Enter presses Qt::Key_Return.
    return Key(Qt::Key_unknown, Qt::NoModifier, QString(ch));
}

KeyStrokes Typing(const QString& text) {
    KeyStrokes strokes;
    for (const QChar ch : text)
        strokes << Char(ch);
    return strokes;
}

void Press(QWidget* widget, const KeyStroke& stroke) {
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(stroke.key), stroke.text,
                        stroke.mods);
}

void Press(QWidget* widget, const KeyStrokes& strokes) {
    for (const KeyStroke& stroke : strokes)
        Press(widget, stroke);
}

void Type(QWidget* widget, const QString& text) {
    Press(widget, Typing(text));
}

ModalScript::ModalScript(std::vector<Handler> handlers) : m_handlers(std::move(handlers)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

ModalScript::~ModalScript() {
    m_timer.stop();
}

void ModalScript::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // A QPointer turns null when its dialog is destroyed, so a later dialog allocated at the same
    // address is not mistaken for one already answered.
    for (const QPointer<QWidget>& known : m_known) {
        if (known == modal) {
            // A dialog its handler did not close.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
    }
    m_known << QPointer<QWidget>(modal);
    ++m_nSeen;
    // The handler may close and delete the dialog; the guard is then null and the raw pointer must
    // not be used.
    const QPointer<QWidget> guard(modal);
    if (m_nNext < m_handlers.size()) m_handlers[m_nNext++](modal);
    if (guard && guard->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
    }
}

Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return Rgb{qRed(p), qGreen(p), qBlue(p)};
}

void ProgramTest::init() {
    ResetDesktop();
    if (m_starts == Starts::ByTheTest) return;
    std::vector<std::string> args;
    BeforeStart(args);
    // A failed preparation fails the test function, which then does not run.
    if (QTest::currentTestFailed()) return;
    Start(args);
    // Only init calls this hook; a test that calls Start again has to repeat such preparation
    // itself.
    AfterStart();
}

void ProgramTest::cleanup() {
    EndProgram(m_program);
}

void ProgramTest::Start(const std::vector<std::string>& args) {
    // The old program ends first because the assignment below builds the new one before it
    // releases the old, which would leave both alive at once.
    if (m_program) EndProgram(m_program);
    m_program = StartProgram(args);
}

QMenu* ProgramTest::Menu(int nIndex) {
    return Frame().menuBar()->actions().at(nIndex)->menu();
}

QAction* ProgramTest::MenuItem(int nMenu, const QString& text) {
    for (QAction* action : Menu(nMenu)->actions()) {
        // The match is exact, so a mnemonic's ampersand or a shortcut after a tab counts as part
        // of the text.
        if (action->text() == text) return action;
    }
    qWarning("no menu item %s", qPrintable(text));
    return nullptr;
}

QStringList ProgramTest::OpenDialogs() {
    QStringList captions;
    for (const QDialog* dialog : Frame().findChildren<QDialog*>()) {
        if (dialog->isVisible()) captions << dialog->windowTitle();
    }
    captions.sort();
    return captions;
}

QWidget* DialogNamed(const QString& caption) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == caption && qobject_cast<QDialog*>(w)) return w;
    }
    return nullptr;
}
