// The Find and Help dialogs on Qt: found through their keys, used, and pictured for a reader.
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "program_fixture.h"
#include "suites.h"

namespace {

// Where the pictures go: a folder beside the test program, for a person to look at.
QString PicturePath(const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + "/pictures";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

}  // namespace

class FindHelpTest : public ProgramTest {
    Q_OBJECT

  private:
    // Home, then Ctrl+F: the Find dialog and its text box once it shows (null when it does not).
    QLineEdit* OpenFindBox(QWidget*& find) {
        Press(View(), Key(Qt::Key_Home));
        Press(View(), Key(Qt::Key_F, Qt::ControlModifier));
        const bool shown = QTest::qWaitFor([&] { return (find = DialogNamed("Find")) != nullptr; });
        return shown ? find->findChild<QLineEdit*>() : nullptr;
    }

  private slots:
    void findFromTheKeyboardSelectsTheMatch();
    void findBoxTypesCyrillicInCyrillicMode();
    void helpShowsTheTableInsideItsGroupBox();
};

void FindHelpTest::findFromTheKeyboardSelectsTheMatch() {
    Type(View(), "one two one");
    QWidget* find = nullptr;
    QLineEdit* edit = OpenFindBox(find);
    QVERIFY(edit);
    // The Find button follows the text: disabled while it is empty.
    QPushButton* findButton = nullptr;
    for (auto* button : find->findChildren<QPushButton*>()) {
        if (button->text() == "Find") findButton = button;
    }
    QVERIFY(findButton);
    QVERIFY(!findButton->isEnabled());
    QTest::keyClicks(edit, "one");
    QVERIFY(findButton->isEnabled());
    // Enter in the dialog is a click on Find: the first "one", then the second.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_program->App().View()->SelectionEnd().nCol, 3);
    QTest::mouseClick(findButton, Qt::LeftButton);
    QCOMPARE(m_program->App().View()->SelectionStart().nCol, 8);
    QCOMPARE(m_program->App().View()->SelectionEnd().nCol, 11);
    QVERIFY(find->grab().save(PicturePath("find_dialog.png")));
}

void FindHelpTest::findBoxTypesCyrillicInCyrillicMode() {
    Press(View(), Key(Qt::Key_C, Qt::AltModifier));
    Type(View(), "mir privet");
    QWidget* find = nullptr;
    QLineEdit* edit = OpenFindBox(find);
    QVERIFY(edit);
    // The main table, Ctrl chords with and without Shift, Shift for a capital, digits unchanged.
    Type(edit, "privet");
    QCOMPARE(edit->text(), QString("привет"));
    Press(edit, {Key(Qt::Key_A, Qt::ControlModifier), Key(Qt::Key_O, Qt::ControlModifier),
                 Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier),
                 Key(Qt::Key_B, Qt::ControlModifier), Char('W'), Char('1')});
    QCOMPARE(edit->text(), QString("приветяёЁбШ1"));
    // Ctrl+Z and Backspace stay the box's own: neither types a letter.
    Press(edit, Key(Qt::Key_Z, Qt::ControlModifier));
    QVERIFY(!edit->text().contains(QString("з")));
    edit->clear();
    // Pasted text is never transliterated.
    QGuiApplication::clipboard()->setText("privet");
    Press(edit, Key(Qt::Key_Insert, Qt::ShiftModifier));
    QCOMPARE(edit->text(), QString("privet"));
    Press(edit, Key(Qt::Key_Backspace));
    QCOMPARE(edit->text(), QString("prive"));
    edit->clear();
    // Alt+C in the box switches the mode everywhere, and the box follows from its next key.
    Type(edit, "pr");
    Press(edit, Key(Qt::Key_C, Qt::AltModifier));
    QVERIFY(!m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(!m_program->App().View()->IsCyrillic());
    QVERIFY(!m_program->Frame().ToolButton(11)->isChecked());
    Type(edit, "iv");
    Press(edit, Key(Qt::Key_C, Qt::AltModifier));
    QVERIFY(m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(m_program->Frame().ToolButton(11)->isChecked());
    Type(edit, "et");
    QCOMPARE(edit->text(), QString("прivет"));
    // A word typed in the box finds it in the text; Enter is a click on Find.
    edit->clear();
    Type(edit, "privet");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_program->App().View()->SelectionStart().nCol, 4);
    QCOMPARE(m_program->App().View()->SelectionEnd().nCol, 10);
    QCOMPARE(Lines(*m_program), QStringList{"мир привет"});
    QVERIFY(find->grab().save(PicturePath("find_dialog_cyrillic.png")));
}

void FindHelpTest::helpShowsTheTableInsideItsGroupBox() {
    Press(View(), Key(Qt::Key_F1));
    QWidget* help = nullptr;
    QTRY_VERIFY((help = DialogNamed("Help")) != nullptr);
    // F1 again only focuses it: still one Help dialog.
    Press(View(), Key(Qt::Key_F1));
    int helps = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        helps += w->isVisible() && w->windowTitle() == "Help" ? 1 : 0;
    }
    QCOMPARE(helps, 1);
    auto* text = help->findChild<QPlainTextEdit*>();
    QVERIFY(text);
    QCOMPARE(text->toPlainText().split('\n').size(), 38);
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);

    const QImage picture = help->grab().toImage();
    QVERIFY(picture.save(PicturePath("help_dialog.png")));
    const auto* box = help->findChild<QGroupBox*>();
    QVERIFY(box);
    const QRect inside = box->geometry();
    // The table's fill and its text: cream at the fill's corner, and every dark or blue pixel
    // of the painted area within the group box.
    QCOMPARE(picture.pixelColor(21, 43), QColor(255, 255, 245));
    int inked = 0;
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (x >= 20 && x < 358 && y >= 42 && y < 154) {
                const QColor c = picture.pixelColor(x, y);
                const bool isBlue = c.blue() > 150 && c.red() < 120 && c.green() < 120;
                if (c.lightness() < 128 || isBlue) {
                    ++inked;
                    blue += isBlue ? 1 : 0;
                    QVERIFY2(inside.contains(x, y),
                             qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
                }
            }
        }
    }
    QVERIFY(inked > 500);  // 33 letters, 33 "=", 33 keys
    QVERIFY(blue > 100);   // the keys are blue
}

VESTRUM_QT_SUITE(FindHelpTest)

#include "find_help_test.moc"
