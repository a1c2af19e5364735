// The desktop's ways in: files dropped on the window, the recent files of the File menu, input
// methods, screen readers, and a dark palette.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include "platform/constants.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

// Presses a button of the next message box and notes its text.
ModalScript::Handler Answer(QString& text, QMessageBox::StandardButton answer) {
    // The handler keeps a reference to the caller's string, so that string must outlive the
    // ModalScript running it. A modal that is not a message box is left alone and the string stays
    // as it was.
    return [&text, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        text = box->text();
        // button() gives null for a button the box does not have; then nothing is pressed.
        if (QAbstractButton* button = box->button(answer)) button->click();
    };
}

// The bytes go to disk as given, because the file is not opened in text mode: "\r\n" stays two
// bytes. The QFile closes and flushes on return, so the program can read the file at once.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// The accessibility events the program sent, by type.
QList<QAccessible::Event> g_events;
// A plain function carries no state of its own, so the events go to a list at namespace scope.
// Tests clear that list before the step they examine.
void NoteEvent(QAccessibleEvent* event) {
    g_events.append(event->type());
}

}  // namespace

// Drop() and FileMenu() stand in for the mouse, so no real drag and no open menu is needed. The
// class is declared in a .cpp file, which is why its .moc file is included at the end.
class DesktopTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void aDropOpensTheFirstLocalFileAfterTheSaveQuestion();
    void recentFilesShowInTheFileMenuAndOpen();
    void inputMethodTextIsTypedOnceThroughTheKeyboardTranslation();
    void aScreenReaderReadsTheCaretLineCaretAndSelection();
    void aDarkPaletteGivesTheToolbarLightRims();

  private:
    // Drops a drag's URLs on the window; whether the window took the drag.
    bool Drop(const QList<QUrl>& urls) {
        // Both events hold only a pointer to this object. It can live on the stack because
        // sendEvent() returns after the event is handled.
        QMimeData data;
        data.setUrls(urls);
        // The events are sent to the frame itself, so a point inside the view has to be given in
        // the frame's coordinates.
        const QPoint at = View()->mapTo(&Frame(), QPoint(30, 30));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &enter);
        // As in a real drag, a refused enter means that no drop follows.
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &drop);
        QApplication::processEvents();
        return drop.isAccepted();
    }
    // Emits aboutToShow by hand, as opening the menu would, so the recent file entries are brought
    // up to date without a popup. Call it again after each change of the list, before reading
    // entries through Action().
    QMenu* FileMenu() {
        QMenu* file = Menu(0);
        emit file->aboutToShow();
        return file;
    }
    // Finds an entry by the command ID in its data, since the texts of the recent file entries
    // change. Null when no entry has the ID.
    QAction* Action(UINT nId) {
        for (QAction* action : Menu(0)->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == nId) return action;
        }
        return nullptr;
    }
    // isVisible() is the action's own flag, so it can be read while the menu is closed. Each match
    // adds 1 to the count.
    int VisibleSeparators() {
        int n = 0;
        for (QAction* action : Menu(0)->actions())
            n += action->isSeparator() && action->isVisible();
        return n;
    }
};

// Goes from a refused drag to a drop answered with Cancel, which keeps the text, and then one
// answered with No, which replaces it.
void DesktopTest::aDropOpensTheFirstLocalFileAfterTheSaveQuestion() {
    QTemporaryDir dir;
    const QString first = WriteFile(dir, "first.txt", "first\r\nfile");
    const QString second = WriteFile(dir, "second.txt", "second");
    // Nothing that is a local file: the drag is refused.
    QVERIFY(!Drop({QUrl("https://example.org/a.txt")}));
    Type(View(), "keep");
    QString question;
    {
        // Set up before the drop, so the question finds its answer whenever it comes up. The block
        // ends this script before the next one is made.
        ModalScript script({Answer(question, QMessageBox::Cancel)});
        // The web address in front must not make the window refuse the drag, since local files
        // follow it. The drop counts as accepted even though Cancel then keeps the text.
        QVERIFY(Drop({QUrl("https://example.org/a.txt"), QUrl::fromLocalFile(first),
                      QUrl::fromLocalFile(second)}));
        QTRY_COMPARE(script.Seen(), 1);
    }
    QVERIFY(question.startsWith("Do you want to save changes"));
    QCOMPARE(Lines(*m_program), QStringList{"keep"});
    {
        ModalScript script({Answer(question, QMessageBox::No)});
        QVERIFY(Drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
        // Polled, because the file may be opened after the drop has returned. The "\r\n" in
        // first.txt splits it into two lines.
        QTRY_COMPARE(Lines(*m_program), (QStringList{"first", "file"}));
    }
    QCOMPARE(Frame().windowTitle(), QString("first.txt - Vestrum"));
}

void DesktopTest::recentFilesShowInTheFileMenuAndOpen() {
    QTemporaryDir dir;
    const QString older = WriteFile(dir, "older.txt", "older");
    const QString newer = WriteFile(dir, "a&b.txt", "newer");
    // Only the path is made, never the file, for the case of a recent file that no longer exists.
    const QString gone = dir.filePath("gone.txt");
    // No file yet: the slots and the separator above them are not shown, and disabled.
    FileMenu();
    QVERIFY(!Action(ID_FILE_MRU_FILE1)->isVisible());
    QVERIFY(!Action(ID_FILE_MRU_FILE1)->isEnabled());
    QCOMPARE(VisibleSeparators(), 1);

    // The list is written straight into the profile, which allows an entry for a missing file. The
    // next FileMenu() picks it up.
    IProfile& profile = Editor()->Platform().Profile();
    profile.WriteProfileString("Main Section", "RecentFile1", newer.toStdString());
    profile.WriteProfileString("Main Section", "RecentFile2", gone.toStdString());
    profile.WriteProfileString("Main Section", "RecentFile3", older.toStdString());
    FileMenu();
    // The first & marks the digit as the access key, and an & in the name is doubled so the menu
    // shows it as a character: a&b.txt becomes "&1 a&&b.txt". The entry has the bare name, the tip
    // the full path.
    QCOMPARE(Action(ID_FILE_MRU_FILE1)->text(), QString("&1 a&&b.txt"));
    QCOMPARE(Action(ID_FILE_MRU_FILE1)->toolTip(), newer);
    QCOMPARE(Action(ID_FILE_MRU_FILE3)->text(), QString("&3 older.txt"));
    QVERIFY(Action(ID_FILE_MRU_FILE3)->isVisible() && Action(ID_FILE_MRU_FILE3)->isEnabled());
    QVERIFY(!Action(ID_FILE_MRU_FILE4)->isVisible() && !Action(ID_FILE_MRU_FILE4)->isEnabled());
    // A QMenu shows no tips unless this is set, and the tip is where the full path can be read.
    QVERIFY(Menu(0)->toolTipsVisible());
    QCOMPARE(VisibleSeparators(), 2);

    // The text is unmodified, so no save question comes and no script is needed.
    Action(ID_FILE_MRU_FILE3)->trigger();
    QCOMPARE(Lines(*m_program), QStringList{"older"});
    FileMenu();
    // Opening moved the file from slot 3 to the front, and the others slid down: older, newer,
    // gone.
    QCOMPARE(Action(ID_FILE_MRU_FILE1)->toolTip(), older);
    QCOMPARE(Action(ID_FILE_MRU_FILE2)->toolTip(), newer);

    QString message;
    {
        ModalScript script({Answer(message, QMessageBox::Ok)});
        // Slot 3 now holds the missing file. The message box is over when trigger() returns, so
        // Seen() is compared without waiting.
        Action(ID_FILE_MRU_FILE3)->trigger();
        QCOMPARE(script.Seen(), 1);
    }
    QVERIFY2(message.startsWith("File could not be opened\n" + gone), qPrintable(message));
    QCOMPARE(Lines(*m_program), QStringList{"older"});
    FileMenu();
    // The failed file has left the list. Two entries remain, so the third slot is hidden again.
    QVERIFY(!Action(ID_FILE_MRU_FILE3)->isVisible());
}

void DesktopTest::inputMethodTextIsTypedOnceThroughTheKeyboardTranslation() {
    // Qt delivers input method events only to a widget with this attribute, and the query tells
    // the input method that text is accepted here.
    QVERIFY(View()->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(View()->inputMethodQuery(Qt::ImEnabled).toBool());
    // Composing shows the text at the caret and puts nothing into the text.
    QInputMethodEvent composing("жу", {});
    QApplication::sendEvent(View(), &composing);
    QCOMPARE(View()->PreeditText(), QString("жу"));
    QCOMPARE(Lines(*m_program), QStringList{""});
    // The commit types it once, and a character Windows-1251 lacks is dropped.
    QInputMethodEvent commit;
    // Five characters are committed and four arrive: 語 has no place in Windows-1251, while € and ё
    // do.
    commit.setCommitString(QString::fromUtf8("жу€語ё"));
    QApplication::sendEvent(View(), &commit);
    // The commit event carries an empty composing string, so the composed text disappears with it.
    QCOMPARE(View()->PreeditText(), QString());
    QCOMPARE(Lines(*m_program), QStringList{QString::fromUtf8("жу€ё")});
    // In Cyrillic mode a committed Latin letter is transliterated, as a typed one is.
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    QInputMethodEvent latin;
    latin.setCommitString("w");
    QApplication::sendEvent(View(), &latin);
    QCOMPARE(Lines(*m_program), QStringList{QString::fromUtf8("жу€ёш")});
    QCOMPARE(View()->inputMethodQuery(Qt::ImSurroundingText).toString(),
             QString::fromUtf8("жу€ёш"));
    // The position counts characters, not bytes: ж, у, €, ё and ш put the caret at 5.
    QCOMPARE(View()->inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
    // Input methods place their candidate window by this rectangle, so it has to match the caret
    // as drawn.
    QCOMPARE(View()->inputMethodQuery(Qt::ImCursorRectangle).toRectF().toRect(),
             View()->CaretRect());
}

void DesktopTest::aScreenReaderReadsTheCaretLineCaretAndSelection() {
    // Listening starts before the typing, so that the events of the typing are collected too.
    ListenToViewAccessibility(NoteEvent);
    Type(View(), "one");
    Press(View(), Key(Qt::Key_Return));
    Type(View(), "two words");
    // The interface belongs to Qt's cache and is not deleted here.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(View());
    QVERIFY(view);
    QCOMPARE(view->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = view->textInterface();
    QVERIFY(text);
    // A reader gets the caret's line, not the whole text: "one" is absent, and offsets are columns
    // of this line. The caret after "two words" is at 9.
    QCOMPARE(text->text(0, text->characterCount()), QString("two words"));
    QCOMPARE(text->cursorPosition(), 9);
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(g_events.contains(QAccessible::TextUpdated));

    g_events.clear();
    // Selects "words" backwards. The caret goes from 9 to 4, yet the selection is still reported
    // with the smaller offset first, 4 to 9.
    QTest::keyClick(View(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(text->cursorPosition(), 4);
    int start = -1;
    int end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 4);
    QCOMPARE(end, 9);
    QVERIFY(g_events.contains(QAccessible::TextSelectionChanged));
    // The line's text is the same as before, so only the selection is announced.
    QVERIFY(!g_events.contains(QAccessible::TextUpdated));

    // Moving up changes which line is read, from "two words" to "one". That counts as a text
    // update although nothing was edited.
    g_events.clear();
    QTest::keyClick(View(), Qt::Key_Up);
    QCOMPARE(text->text(0, -1), QString("one"));
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(g_events.contains(QAccessible::TextUpdated));
    ListenToViewAccessibility(nullptr);

    // Toolbar buttons are named by their tips.
    const QToolButton* button = Frame().ToolButton(0);
    // With an empty tip the comparison below would pass for a button without a name.
    QVERIFY(button && !button->toolTip().isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QToolButton*>(button))
                 ->text(QAccessible::Name),
             button->toolTip());
}

void DesktopTest::aDarkPaletteGivesTheToolbarLightRims() {
    // The palette belongs to the whole application, so it is kept here and put back at the end.
    const QPalette light = QApplication::palette();
    // Fusion paints from the palette, while native styles may take their colours from the system.
    // setStyle() takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(55, 55, 58));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    QApplication::setPalette(dark);
    // Called after setPalette(), so that what it sets up meets the dark colours from the
    // beginning.
    Start();
    Type(View(), "Privet");
    QApplication::processEvents();
    // The desktop's colours reach the bars; the text keeps its own background.
    QCOMPARE(Frame().menuBar()->palette().color(QPalette::Window), QColor(45, 45, 48));
    // The sample point has to lie clear of the typed letters, or it would give their colour
    // instead of the background.
    const Rgb back = PixelAt(View()->BackingImage(), 100, 40);
    QVERIFY2(back == (Rgb{255, 255, 245}),
             qPrintable(QString("%1 %2 %3").arg(back.r).arg(back.g).arg(back.b)));
    // The New picture: its black outline has a light rim beside it.
    const QImage icon = Frame().ToolButton(0)->icon().pixmap(20, 20).toImage();
    int rims = 0;
    // Counts pixels that are not fully transparent and have a grey value above 200. The black
    // outline fails the second condition.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            rims += qAlpha(icon.pixel(x, y)) > 0 && qGray(icon.pixel(x, y)) > 200;
    }
    QVERIFY2(rims > 20, qPrintable(QString::number(rims)));
    // Without the variable no picture is written and the window keeps its size.
    const QString shot = qEnvironmentVariable("VESTRUM_DARK_SCREENSHOT");
    if (!shot.isEmpty()) {
        // The picture of the documentation: a window of a usual size.
        Frame().resize(520, 260);
        QApplication::processEvents();
        Frame().grab().save(shot);
    }
    QApplication::setPalette(light);
}

VESTRUM_QT_SUITE(DesktopTest)

#include "desktop_test.moc"
