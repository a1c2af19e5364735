// The frame's accelerators before any Qt shortcut: Save, Select All, Help, Copy and Paste.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QMimeData>
#include <QtTest>

#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "suites.h"

namespace {
constexpr const char* kCp1251Mime = "text/plain;charset=windows-1251";
}

class AcceleratorsTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void ctrlSOnAnUntitledTextOpensSaveAs();
    void altASelectsAllOnceThereIsText();
    void f1AndCtrlFOpenTheirModelessDialogs();
    void ctrlInsertCopies_data();
    void ctrlInsertCopies();
    void shiftInsertPastes_data();
    void shiftInsertPastes();

  private:
    // The view looks at the clipboard when it gains the focus.
    void RefocusView() {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(View(), &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(View(), &in);
    }
};

void AcceleratorsTest::ctrlSOnAnUntitledTextOpensSaveAs() {
    // In Cyrillic mode, where Ctrl+letter types letters, Ctrl+S is still Save.
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    Type(View(), "a");
    bool bSaveDialog = false;
    bool bChildOfFrame = false;
    {
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            bSaveDialog = dialog && dialog->acceptMode() == QFileDialog::AcceptSave;
            bChildOfFrame = modal->parentWidget() == &m_program->Frame();
            if (dialog) dialog->reject();
        }});
        QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(script.Seen(), 1);
    }
    QVERIFY(bSaveDialog);
    QVERIFY(bChildOfFrame);
    // Cancelled: the text stays as it was, untitled and modified, and Ctrl+S typed nothing.
    QCOMPARE(Lines(*m_program), QStringList{"а"});
    QVERIFY(Editor()->IsModified());
    QCOMPARE(m_program->Frame().windowTitle(), QString("Untitled - Vestrum"));
}

void AcceleratorsTest::altASelectsAllOnceThereIsText() {
    QTest::keyClick(View(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(!Editor()->HasSelection());
    QCOMPARE(Lines(*m_program), QStringList{""});

    Type(View(), "ab");
    QTest::keyClick(View(), Qt::Key_Return);
    Type(View(), "c");
    QTest::keyClick(View(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(Editor()->HasSelection());
    QCOMPARE(Editor()->SelectionStart().nCol, 0);
    QCOMPARE(Editor()->SelectionStart().nLine, 1);
    QCOMPARE(Editor()->SelectionEnd().nCol, 1);
    QCOMPARE(Editor()->SelectionEnd().nLine, 2);
    QCOMPARE(Lines(*m_program), (QStringList{"ab", "c"}));
}

void AcceleratorsTest::f1AndCtrlFOpenTheirModelessDialogs() {
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    ModalScript script;
    QTest::keyClick(View(), Qt::Key_F, Qt::ControlModifier);  // no text: Find is disabled
    QCOMPARE(OpenDialogs(), QStringList{});

    Type(View(), "a");
    QTest::keyClick(View(), Qt::Key_F1);
    QTest::keyClick(View(), Qt::Key_F1);  // one Help dialog at a time
    QTest::keyClick(View(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(View(), Qt::Key_F6);
    QTest::keyClick(View(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(OpenDialogs(), (QStringList{"Find", "Help"}));
    QCOMPARE(script.Seen(), 0);  // both modeless
    // In Cyrillic mode Ctrl+F typed no ф, and the function keys typed nothing.
    QCOMPARE(Lines(*m_program), QStringList{"а"});
}

void AcceleratorsTest::ctrlInsertCopies_data() {
    QTest::addColumn<bool>("unicode");
    QTest::newRow("ascii") << false;
    QTest::newRow("unicode") << true;
}

void AcceleratorsTest::ctrlInsertCopies() {
    QFETCH(bool, unicode);
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    if (unicode) QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    Type(View(), "pri");
    QTest::keyClick(View(), Qt::Key_Return);
    Type(View(), "vet");

    // Nothing selected: Copy is disabled and leaves the clipboard alone.
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(View(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));

    QTest::keyClick(View(), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(View(), Qt::Key_Insert, Qt::ControlModifier);
    // Other programs read the Linux line break; the Windows-1251 bytes keep CR LF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("при\nвет"));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    if (unicode) {
        QVERIFY(!mime->hasFormat(kCp1251Mime));
    } else {
        QCOMPARE(mime->data(kCp1251Mime), QByteArray("\xEF\xF0\xE8\r\n\xE2\xE5\xF2"));
    }
    // Copy changes nothing in the text.
    QCOMPARE(Lines(*m_program), (QStringList{"при", "вет"}));
    QVERIFY(Editor()->HasSelection());
}

void AcceleratorsTest::shiftInsertPastes_data() {
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cp1251");  // empty: another program set only text
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("ascii, unicode text")
        << false << "Мир, ж日\r\nend" << QByteArray() << QStringList{"xМир, ж?", "end"};
    QTest::newRow("unicode, unicode text")
        << true << "Мир, ж日" << QByteArray() << QStringList{"xМир, ж?"};
    // The exact bytes win in ASCII mode; Unicode mode takes the Unicode text.
    QTest::newRow("ascii, with the bytes")
        << false << "other" << QByteArray("\xE6\xB8") << QStringList{"xжё"};
    QTest::newRow("unicode, with the bytes")
        << true << "other" << QByteArray("\xE6\xB8") << QStringList{"xother"};
    // Other programs break lines with LF alone: every break counts, blank lines and the last
    // break included.
    QTest::newRow("ascii, LF breaks") << false << "a\n\nb\n"
                                      << QByteArray() << QStringList{"xa", "", "b", ""};
    QTest::newRow("unicode, LF breaks") << true << "a\n\nb\n"
                                        << QByteArray() << QStringList{"xa", "", "b", ""};
}

void AcceleratorsTest::shiftInsertPastes() {
    QFETCH(bool, unicode);
    QFETCH(QString, text);
    QFETCH(QByteArray, cp1251);
    QFETCH(QStringList, lines);
    if (unicode) QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    Type(View(), "x");

    // An empty clipboard: Paste is disabled.
    QGuiApplication::clipboard()->clear();
    RefocusView();
    QVERIFY(!m_program->App().Frame()->IsCommandEnabled(ID_EDIT_PASTE));
    QTest::keyClick(View(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Lines(*m_program), QStringList{"x"});

    auto* mime = new QMimeData;
    mime->setText(text);
    if (!cp1251.isEmpty()) mime->setData(kCp1251Mime, cp1251);
    QGuiApplication::clipboard()->setMimeData(mime);
    RefocusView();
    QVERIFY(m_program->App().Frame()->IsCommandEnabled(ID_EDIT_PASTE));
    QTest::keyClick(View(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Lines(*m_program), lines);
}

VESTRUM_QT_SUITE(AcceleratorsTest)

#include "accelerators_test.moc"
