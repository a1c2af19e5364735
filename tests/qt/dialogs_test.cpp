// Message boxes and file dialogs: the save question on closing, Save As writing the mode's form.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "base/string_list.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

// Compared with startsWith(), so a box may show more text after the question.
const QString kQuestion = "Do you want to save changes in the current text ?";

// What a message box showed.
struct Box {
    // Stays false until a handler has met a real message box, so a test can tell a box from
    // another kind of modal window.
    bool bIsBox = false;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// A handler that notes the box and presses one of its buttons.
ModalScript::Handler Answer(Box& seen, QMessageBox::StandardButton answer) {
    // The handler writes into the caller's Box, which must outlive the script. bIsBox is set
    // before the early return, so a modal of another kind is recorded as false.
    return [&seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        seen.bIsBox = box != nullptr;
        if (!box) return;
        // Everything is read before the click, because the click closes the box.
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        seen.icon = box->icon();
        if (QAbstractButton* button = box->button(answer)) button->click();
    };
}

// A handler that chooses a file in a Save As dialog, or cancels it for an empty path.
ModalScript::Handler Choose(const QString& path, bool* pSaveDialog = nullptr) {
    // The path is held by value, so a temporary may be passed. pSaveDialog may be null when the
    // caller does not ask; otherwise it also becomes false for a modal that is no file dialog at
    // all.
    return [path, pSaveDialog](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (pSaveDialog) *pSaveDialog = dialog && dialog->acceptMode() == QFileDialog::AcceptSave;
        if (!dialog) return;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // The full path typed into the name field, then OK (QFileDialog's accept, protected
        // there, through its public base). selectFile() leaves a focused name field alone.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // The field with this object name exists in Qt's own file dialog, not in a native one.
        // Without it the handler does nothing.
        if (!name) return;
        name->setText(path);
        // accept() is virtual, so the call through QDialog still runs QFileDialog's handling of
        // the typed name.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// What a Save As dialog's encoding choice offered.
struct EncodingChoice {
    // The defaults stand for a dialog without an encoding choice: empty texts and false, which the
    // test's comparisons then reject.
    QString label;
    QStringList items;
    QString preselected;
    bool bBelowTheFileTypes = false;
};

// A handler that notes the encoding choice, picks the item named, and chooses a file.
ModalScript::Handler ChooseWithEncoding(const QString& path, const QString& encoding,
                                        EncodingChoice& seen) {
    // seen is held by reference and must outlive the script, while the path and the encoding are
    // copied.
    return [path, encoding, &seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* choice = dialog ? dialog->findChild<QComboBox*>("fileDialogChoice") : nullptr;
        auto* types = dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        if (choice) {
            for (int i = 0; i < choice->count(); ++i)
                seen.items << choice->itemText(i);
            // Read before setCurrentText() below, which would replace the preselected item with
            // the chosen one.
            seen.preselected = choice->currentText();
            // The label is found through its buddy link, so the check also covers that the label
            // is tied to this combo box.
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->buddy() == choice) seen.label = label->text();
            }
            // The two boxes may have different parents, so both positions are mapped to the dialog
            // before their heights are compared.
            seen.bBelowTheFileTypes =
                types && choice->mapTo(dialog, QPoint()).y() > types->mapTo(dialog, QPoint()).y();
            choice->setCurrentText(encoding);
        }
        // The encoding has to be picked first, because Choose() ends the dialog.
        Choose(path)(modal);
    };
}

// Read without text translation, so line ends compare byte for byte. The marker tells a missing
// file from an empty one, which would give an empty array.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

class DialogsTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void closingAModifiedTextAsksYesOrNoAndNoEnds();
    void closingAnUnmodifiedTextAsksNothing();
    void closingYesSavesThroughTheDialog_data();
    void closingYesSavesThroughTheDialog();
    void newOnAModifiedTextCanBeCancelled();
    void aYesNoQuestionIgnoresEscapeAndItsCloseBox();
    void aTerminationSignalKeepsTheTextForTheNextStart();
    void aQuestionWithCancelTakesEscapeAndItsCloseBoxAsCancel_data();
    void aQuestionWithCancelTakesEscapeAndItsCloseBoxAsCancel();
    void saveAsWritesTheModesForm_data();
    void saveAsWritesTheModesForm();
    void saveAsOffersTheEncodingAndWritesTheChosenOne_data();
    void saveAsOffersTheEncodingAndWritesTheChosenOne();
    void runningOutOfMemoryShowsTheStopBoxAndKeepsTheText_data();
    void runningOutOfMemoryShowsTheStopBoxAndKeepsTheText();

  private:
    // One folder serves all tests and rows of the class, so a test removes its file before it
    // starts.
    QTemporaryDir m_dir;
};

// Closing offers no Cancel, unlike the question asked by New. No drops the text and ends the
// program.
void DialogsTest::closingAModifiedTextAsksYesOrNoAndNoEnds() {
    Type(View(), "a");
    Box box;
    ModalScript script({Answer(box, QMessageBox::No)});
    Frame().close();
    QCOMPARE(script.Seen(), 1);
    QVERIFY(box.bIsBox);
    QCOMPARE(box.caption, QString("Vestrum"));
    QVERIFY2(box.text.startsWith(kQuestion), qPrintable(box.text));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!Frame().isVisible());
    QVERIFY(m_program->App().HasEnded());
}

void DialogsTest::closingAnUnmodifiedTextAsksNothing() {
    // A script without handlers: a Seen() of 0 below shows that no box came up.
    ModalScript script;
    Frame().close();
    QCOMPARE(script.Seen(), 0);
    QVERIFY(!Frame().isVisible());
    QVERIFY(m_program->App().HasEnded());
}

void DialogsTest::closingYesSavesThroughTheDialog_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("file chosen: saved, the program ends") << true;
    QTest::newRow("dialog cancelled: the window stays") << false;
}

// The text has no file yet, so Yes leads on to the Save As dialog. Cancelling that dialog also
// calls off the closing.
void DialogsTest::closingYesSavesThroughTheDialog() {
    QFETCH(bool, choose);
    const QString path = m_dir.filePath("closing.txt");
    // The first row writes this file, and the second checks that it does not exist.
    QFile::remove(path);
    Type(View(), "ab");
    Box box;
    bool bSaveDialog = false;
    // The handlers answer in the order given: first the question, then the file dialog. An empty
    // path makes Choose() cancel.
    ModalScript script(
        {Answer(box, QMessageBox::Yes), Choose(choose ? path : QString(), &bSaveDialog)});
    Frame().close();
    QCOMPARE(script.Seen(), 2);
    QVERIFY(box.bIsBox);
    QVERIFY(bSaveDialog);
    if (choose) {
        QCOMPARE(Contents(path), QByteArray("ab"));
        QVERIFY(!Frame().isVisible());
        QVERIFY(m_program->App().HasEnded());
    } else {
        QVERIFY(!QFile::exists(path));
        QVERIFY(Frame().isVisible());
        QVERIFY(!m_program->App().HasEnded());
        QCOMPARE(Lines(*m_program), QStringList{"ab"});
        // Still editing.
        Type(View(), "c");
        QCOMPARE(Lines(*m_program), QStringList{"abc"});
    }
}

void DialogsTest::newOnAModifiedTextCanBeCancelled() {
    Type(View(), "ab");
    Box box;
    {
        ModalScript script({Answer(box, QMessageBox::Cancel)});
        MenuItem(0, "&New")->trigger();
        QCOMPARE(script.Seen(), 1);
    }
    // These buttons were noted by the first script. Here Cancel is offered, as the program goes on
    // in either case.
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(Lines(*m_program), QStringList{"ab"});
    {
        ModalScript script({Answer(box, QMessageBox::No)});
        MenuItem(0, "&New")->trigger();
        QCOMPARE(script.Seen(), 1);
    }
    // A new text is one empty line, not a list without lines.
    QCOMPARE(Lines(*m_program), QStringList{""});
}

void DialogsTest::aYesNoQuestionIgnoresEscapeAndItsCloseBox() {
    Type(View(), "ab");
    bool bOpenAfterEscape = false;
    bool bOpenAfterClose = false;
    // The handler only notes what it sees. QVERIFY in the lambda would return from the lambda
    // alone, so the checks come after close().
    ModalScript script({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        QTest::keyClick(box, Qt::Key_Escape);
        // Lets a close caused by the key take effect before the box is looked at.
        QApplication::processEvents();
        bOpenAfterEscape = box->isVisible();
        // The close box: the window manager asks the window to close.
        box->close();
        QApplication::processEvents();
        bOpenAfterClose = box->isVisible();
        // The box has to be answered in the end, or its modal loop would go on and Frame().close()
        // would not return.
        box->button(QMessageBox::No)->click();
    }});
    Frame().close();
    QCOMPARE(script.Seen(), 1);
    QVERIFY(bOpenAfterEscape);
    QVERIFY(bOpenAfterClose);
    // Only the No that followed ended the program.
    QVERIFY(m_program->App().HasEnded());
}

void DialogsTest::aTerminationSignalKeepsTheTextForTheNextStart() {
    Type(View(), "ab");
    // The program's own handler takes the signal: the process goes on, the program ends.
    ::raise(SIGTERM);
    // Waits with the event loop running, since the program may end only after raise() has
    // returned.
    QTRY_VERIFY(m_program->App().HasEnded());
    QVERIFY(!Frame().isVisible());
    // The draft is written at once.
    const QString recovery = QString::fromStdString(m_program->App().Drafts()->DraftFile());
    QVERIFY(QFile::exists(recovery));
    EndProgram(m_program);

    Box box;
    {
        // The script must be in place before the start, because the recovery question comes up
        // inside StartProgram().
        ModalScript script({Answer(box, QMessageBox::Yes)});
        m_program = StartProgram();
        QCOMPARE(script.Seen(), 1);
    }
    QVERIFY2(box.text.startsWith("Untitled\nRecover the unsaved text from "), qPrintable(box.text));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(Lines(*m_program), QStringList{"ab"});
    // Recovered text counts as modified, so leaving it unsaved still brings the save question.
    QVERIFY(m_program->App().View()->IsModified());
    // The text taken back is this instance's draft now, until the program ends normally.
    EndProgram(m_program);
    // A normal end removes the draft, while the end by signal above left it for the next start.
    QVERIFY(!QFile::exists(recovery));
}

void DialogsTest::aQuestionWithCancelTakesEscapeAndItsCloseBoxAsCancel_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Escape") << false;
    QTest::newRow("close box") << true;
}

// The counterpart of the Yes/No question: with a Cancel button in the box, Qt takes Escape and the
// close box as that button, and the text stays.
void DialogsTest::aQuestionWithCancelTakesEscapeAndItsCloseBoxAsCancel() {
    QFETCH(bool, closeBox);
    Type(View(), "ab");
    ModalScript script({[closeBox](QWidget* modal) {
        if (closeBox) {
            modal->close();
        } else {
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    }});
    MenuItem(0, "&New")->trigger();
    QCOMPARE(script.Seen(), 1);
    QCOMPARE(Lines(*m_program), QStringList{"ab"});
    QVERIFY(m_program->App().View()->IsModified());
}

void DialogsTest::saveAsWritesTheModesForm_data() {
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QByteArray>("bytes");
    // Ж is the single byte C6 in Windows-1251. The letter after a hex escape must not be a hex
    // digit, or the compiler would read it as part of the escape; q is none.
    QTest::newRow("ascii") << false << QByteArray("\xC6q\r\nb");
    // The length is given because the bytes contain zeros, at which the constructor would
    // otherwise stop. It is 2 for the byte order mark FF FE plus 5 units of 2 bytes: Ж (0416, low
    // byte first), q, CR, LF and b.
    QTest::newRow("unicode") << true << QByteArray("\xFF\xFE\x16\x04q\0\r\0\n\0b\0", 12);
}

void DialogsTest::saveAsWritesTheModesForm() {
    QFETCH(bool, unicode);
    QFETCH(QByteArray, bytes);
    // The mode is switched before typing, so that the whole text is entered in it.
    if (unicode) QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    Type(View(), "Жq");
    QTest::keyClick(View(), Qt::Key_Return);
    Type(View(), "b");
    const QString path = m_dir.filePath(unicode ? "unicode.txt" : "ascii.txt");
    QFile::remove(path);
    bool bSaveDialog = false;
    {
        ModalScript script({Choose(path, &bSaveDialog)});
        MenuItem(0, "Save &As...")->trigger();
        QCOMPARE(script.Seen(), 1);
    }
    QVERIFY(bSaveDialog);
    QCOMPARE(Contents(path), bytes);
    // Saving clears the modified mark and puts the new file's name into the title.
    QVERIFY(!m_program->App().View()->IsModified());
    QVERIFY2(Frame().windowTitle().contains(QFileInfo(path).fileName()),
             qPrintable(Frame().windowTitle()));
}

void DialogsTest::saveAsOffersTheEncodingAndWritesTheChosenOne_data() {
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("bytes");
    // In UTF-8 Ж takes the two bytes D0 96. This form has no byte order mark and ends lines with
    // LF alone, while the other two write CR LF.
    QTest::newRow("ascii mode, UTF-8") << false << "Windows-1251"
                                       << "UTF-8" << QByteArray("\xD0\x96q\nb");
    QTest::newRow("unicode mode, UTF-8") << true << "UTF-16LE"
                                         << "UTF-8" << QByteArray("\xD0\x96q\nb");
    QTest::newRow("ascii mode, UTF-16LE")
        << false << "Windows-1251"
        << "UTF-16LE" << QByteArray("\xFF\xFE\x16\x04q\0\r\0\n\0b\0", 12);
    // The reverse case: text typed in Unicode mode is written with one byte for each character.
    QTest::newRow("unicode mode, Windows-1251") << true << "UTF-16LE"
                                                << "Windows-1251" << QByteArray("\xC6q\r\nb");
}

// The choice below the file types, preselected to the text's form; the chosen one is written
// and becomes the text's form, the mode stays.
void DialogsTest::saveAsOffersTheEncodingAndWritesTheChosenOne() {
    QFETCH(bool, unicode);
    QFETCH(QString, preselected);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, bytes);
    if (unicode) QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    Type(View(), "Жq");
    QTest::keyClick(View(), Qt::Key_Return);
    Type(View(), "b");
    const QString path = m_dir.filePath("encoding.txt");
    QFile::remove(path);
    EncodingChoice seen;
    {
        ModalScript script({ChooseWithEncoding(path, chosen, seen)});
        MenuItem(0, "Save &As...")->trigger();
        QCOMPARE(script.Seen(), 1);
    }
    QCOMPARE(seen.label, QString("Encoding:"));
    QCOMPARE(seen.items, (QStringList{"Windows-1251", "UTF-16LE", "UTF-8"}));
    QCOMPARE(seen.preselected, preselected);
    QVERIFY(seen.bBelowTheFileTypes);
    QCOMPARE(Contents(path), bytes);
    // The file's encoding and the editing mode are separate: after saving as UTF-8 from ASCII
    // mode, IsUnicode() is still false.
    QCOMPARE(m_program->App().View()->IsUnicode(), unicode);
    // The last status pane names the encoding just written, which shows that the text has taken it
    // over.
    QCOMPARE(m_program->Frame().StatusPanes().back()->text(), chosen);
}

// typed must be a single line, because it is later compared with a list of one line. done is the
// text once the keys have succeeded.
void DialogsTest::runningOutOfMemoryShowsTheStopBoxAndKeepsTheText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<KeyStrokes>("keys");
    QTest::addColumn<QStringList>("done");
    QTest::newRow("a keystroke") << "ab" << Typing("c") << QStringList{"abc"};
    QTest::newRow("Enter") << "ab" << KeyStrokes{Key(Qt::Key_Return, Qt::NoModifier, "\r")}
                           << QStringList{"ab", ""};
    // One Undo takes back the last word and not one letter, so "ab cd" becomes "ab " with the
    // space kept.
    QTest::newRow("Undo") << "ab cd" << KeyStrokes{Key(Qt::Key_Z, Qt::ControlModifier)}
                          << QStringList{"ab "};
}

// Through the real keys and the real message box: the line list's next allocation fails.
void DialogsTest::runningOutOfMemoryShowsTheStopBoxAndKeepsTheText() {
    QFETCH(QString, typed);
    QFETCH(KeyStrokes, keys);
    QFETCH(QStringList, done);
    Type(View(), typed);
    // Noted before the failure, so that an undo step added or lost by the failed command would
    // show.
    const int nUndo = m_program->App().View()->UndoCount();
    Box box;
    {
        ModalScript script({Answer(box, QMessageBox::Ok)});
        // Switched on only after the text is typed and the script is ready, so the failure meets
        // the keys under test.
        CStringList::InjectAllocationFailures(0, 1);
        Press(View(), keys);
        // The setting is not tied to one list, so it is switched off before the checks below use
        // lines again.
        CStringList::InjectAllocationFailures(0, 0);
        QCOMPARE(script.Seen(), 1);
    }
    QVERIFY(box.bIsBox);
    QCOMPARE(box.caption, QString("Quorvel"));
    QCOMPARE(box.text, QString("Not enough memory."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The failed command leaves no partial change: the text and the number of undo steps are as
    // before.
    QCOMPARE(Lines(*m_program), QStringList{typed});
    QCOMPARE(m_program->App().View()->UndoCount(), nUndo);
    // With memory again the same keys do what they do.
    ModalScript none;
    // Repeating the keys shows that the state is still usable. In the Undo row the step must still
    // be there to be taken back.
    Press(View(), keys);
    QCOMPARE(none.Seen(), 0);
    QCOMPARE(Lines(*m_program), done);
}

VESTRUM_QT_SUITE(DialogsTest)

#include "dialogs_test.moc"
