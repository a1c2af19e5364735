// Keys through the real view widget: transliteration, Ctrl chords, Tab, other layouts, auto-repeat.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QtTest>

#include "program_fixture.h"
#include "suites.h"

// Every test here sends its keys to the view widget and judges them by the resulting lines of
// text, the focus or the selection, so a change anywhere on the way from Qt event to text can fail
// it.
class KeysTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void keysType_data();
    void keysType();
    void tabStaysInTheTextWithAnotherFocusableWidget();
    void autoRepeatPressesActAndItsReleasesAreIgnored();
};

// QTest pairs this with keysType by its name and runs that test once per row. The column names and
// types must match the QFETCH lines there, and every row counts on starting with an empty text in
// Latin mode.
void KeysTest::keysType_data() {
    QTest::addColumn<bool>("cyrillic");
    QTest::addColumn<KeyStrokes>("keys");
    QTest::addColumn<QStringList>("lines");

    const auto ctrl = Qt::ControlModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Letters as a Russian layout reports them: key() is the capital's code point.
    const int ef = 0x424;  // Ф, the key of A
    const int ya = 0x42F;  // Я, the key of Z

    QTest::newRow("latin letters type themselves")
        << false << Typing("privet 42") << QStringList{"privet 42"};
    QTest::newRow("cyrillic letters") << true << Typing("privet") << QStringList{"привет"};
    // In "x X" both letters come out as typed: this mode has no Cyrillic letter for them in either
    // case.
    QTest::newRow("shift gives cyrillic capitals")
        << true << Typing("PrIvET x X") << QStringList{"ПрИвЕТ x X"};
    QTest::newRow("shift gives latin capitals")
        << false << Typing("Privet") << QStringList{"Privet"};
    // On X11 the text of a Ctrl chord is the control code; QTest gives the plain letter.
    QTest::newRow("ctrl chords, control codes as text")
        << true << KeyStrokes{Key(Qt::Key_A, ctrl, "\x01"), Key(Qt::Key_A, ctrlShift, "\x01"),
                              Key(Qt::Key_C, ctrl, "\x03"), Key(Qt::Key_O, ctrlShift, "\x0f"),
                              Key(Qt::Key_B, ctrl, "\x02"), Key(Qt::Key_M, ctrl, "\r"),
                              Key(Qt::Key_H, ctrl, "\b"),   Key(Qt::Key_J, ctrl, "\n")}
        << QStringList{"яЯчЁбмхж"};
    // The same chords as above must give the same letters whichever text comes with them: Ctrl+A
    // is я here too.
    QTest::newRow("ctrl chords, plain letters as text")
        << true
        << KeyStrokes{Key(Qt::Key_A, ctrl, "a"), Key(Qt::Key_Q, ctrl, "q"),
                      Key(Qt::Key_Q, ctrlShift, "Q")}
        << QStringList{"яъЪ"};
    // Both events carry the same text, 0x11, so the letter can only come from the key code and its
    // case only from Shift.
    QTest::newRow("latin ctrl chords type the letter")
        << false << KeyStrokes{Key(Qt::Key_Q, ctrl, "\x11"), Key(Qt::Key_Q, ctrlShift, "\x11")}
        << QStringList{"qQ"};
    // Enter leaves "ab" and starts a second line, "cd" is typed there, Backspace takes the d, and
    // the 0x1b that Escape carries as text must not be inserted.
    QTest::newRow("enter splits, backspace deletes, escape nothing")
        << false
        << Typing("ab") + KeyStrokes{Key(Qt::Key_Return, {}, "\r")} + Typing("cd") +
               KeyStrokes{Key(Qt::Key_Backspace, {}, "\b"), Key(Qt::Key_Escape, {}, "\x1b")}
        << QStringList{"ab", "c"};
    // The v typed afterwards still becomes в on the same line, so the chord neither split the line
    // nor disturbed the next key.
    QTest::newRow("ctrl+enter inserts nothing and leaves no stray letter")
        << true << Typing("ab") + KeyStrokes{Key(Qt::Key_Return, ctrl, "\r")} + Typing("v")
        << QStringList{"абв"};
    // Shift+Tab arrives as Key_Backtab, a key code of its own, so it needs handling separate from
    // Key_Tab.
    QTest::newRow("tab and shift+tab insert four spaces")
        << false
        << KeyStrokes{Key(Qt::Key_Tab, {}, "\t"), Char('a'),
                      Key(Qt::Key_Backtab, Qt::ShiftModifier, "\t")}
        << QStringList{"    a    "};
    // Text from another layout arrives as its Windows-1251 byte in either mode; a character
    // the code page lacks types nothing.
    QTest::newRow("cyrillic text in latin mode")
        << false << Typing("жЁ€№日") << QStringList{"жЁ€№"};
    QTest::newRow("cyrillic text in cyrillic mode") << true << Typing("жЁ№") << QStringList{"жЁ№"};
    // The key code is no Latin letter here, so the character has to come from the event's text.
    QTest::newRow("russian layout letter")
        << false << KeyStrokes{Key(ef, {}, "ф"), Key(ef, Qt::ShiftModifier, "Ф")}
        << QStringList{"фФ"};
    // A letter that is already Cyrillic must not be transliterated a second time: the key of A
    // gives ф by its text, not я as a chord would.
    QTest::newRow("russian layout letter in cyrillic mode")
        << true << KeyStrokes{Key(ef, {}, "ф"), Key(ya, Qt::ShiftModifier, "Я")}
        << QStringList{"фЯ"};
    // Ф sits where a Latin layout has A, so the chord counts as Ctrl+A and types я, with the
    // control code as text and with the letter alike.
    QTest::newRow("russian layout ctrl chord by the key's place")
        << true << KeyStrokes{Key(ef, ctrl, "\x01"), Key(ef, ctrl, "ф")} << QStringList{"яя"};
    // Я sits on the key of Z. One undo takes back both letters, as they were typed in one go.
    QTest::newRow("russian layout ctrl+z undoes")
        << false << Typing("ab") + KeyStrokes{Key(ya, ctrl, "\x1a")} << QStringList{""};
    QTest::newRow("alt chords are system keys and type nothing")
        << true
        << KeyStrokes{Key(Qt::Key_Q, Qt::AltModifier, "q"), Key(Qt::Key_1, Qt::AltModifier, "1")}
        << QStringList{""};
    // The conversions' keys act on the word before the caret, under either layout.
    QTest::newRow("alt+k mends the layout of the word typed")
        << false << Typing("ghbdtn") + KeyStrokes{Key(Qt::Key_K, Qt::AltModifier, "k")}
        << QStringList{"привет"};
    // 0x41A is К, which sits on the key of R, so this is Alt+R, the conversion to Cyrillic, and
    // not Alt+K.
    QTest::newRow("russian layout alt+r by the key's place")
        << false << Typing("privet") + KeyStrokes{Key(0x41A, Qt::AltModifier, "к")}
        << QStringList{"привет"};
    // With nothing to undo or redo the chords must still be swallowed: neither the control codes
    // nor Cyrillic letters for Z and Y may reach the text.
    QTest::newRow("ctrl+z types nothing")
        << true << KeyStrokes{Key(Qt::Key_Z, ctrl, "\x1a"), Key(Qt::Key_Y, ctrl, "\x19")}
        << QStringList{""};
}

void KeysTest::keysType() {
    QFETCH(bool, cyrillic);
    QFETCH(KeyStrokes, keys);
    QFETCH(QStringList, lines);
    // The mode is switched with its real key, and checked before the row's keys are sent, so a
    // broken Alt+C is not mistaken for broken transliteration.
    if (cyrillic) {
        QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(m_program->App().Frame()->IsCyrillicOn());
        QCOMPARE(Lines(*m_program), QStringList{""});  // Alt+C types nothing
    }
    Press(View(), keys);
    QCOMPARE(Lines(*m_program), lines);
    // Tab, Alt and Ctrl chords are the keys that could carry the focus elsewhere, so it is checked
    // after every row.
    QVERIFY(View()->hasFocus());
}

void KeysTest::tabStaysInTheTextWithAnotherFocusableWidget() {
    // With a second focusable widget in the window, Qt would take Tab for a focus change.
    auto* other = new QLineEdit(&m_program->Frame());
    m_program->Frame().statusBar()->addPermanentWidget(other);
    other->show();
    View()->setFocus();
    // Focus may change only once the event loop has run, so this polls; a Tab sent earlier would
    // prove nothing.
    QTRY_VERIFY(View()->hasFocus());

    QTest::keyClick(View(), Qt::Key_Tab);
    QTest::keyClick(View(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Eight spaces: four from Tab and four from Shift+Tab.
    QCOMPARE(Lines(*m_program), QStringList{"        "});
    QVERIFY(View()->hasFocus());
    QVERIFY(!other->hasFocus());
}

void KeysTest::autoRepeatPressesActAndItsReleasesAreIgnored() {
    // The events are built by hand because the auto-repeat flag is a QKeyEvent constructor
    // argument that QTest::keyClick does not offer. sendEvent delivers at once and takes no
    // ownership, so an event on the stack is enough.
    const auto send = [this](QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                             const QString& text, bool repeat) {
        QKeyEvent event(type, key, mods, text, repeat);
        QApplication::sendEvent(View(), &event);
    };
    // A held letter: the first press, then release and press pairs marked auto-repeat.
    send(QEvent::KeyPress, Qt::Key_A, {}, "a", false);
    // One real press and three repeated ones make the four letters expected below.
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, Qt::Key_A, {}, "a", true);
        send(QEvent::KeyPress, Qt::Key_A, {}, "a", true);
    }
    send(QEvent::KeyRelease, Qt::Key_A, {}, "a", false);
    QCOMPARE(Lines(*m_program), QStringList{"aaaa"});

    // A held Shift stays held through its auto-repeat releases: Left keeps selecting.
    CQuorvelView* editor = m_program->App().View();
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, {}, true);
    QVERIFY(editor->IsShiftHeld());
    send(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier, {}, false);
    send(QEvent::KeyRelease, Qt::Key_Left, Qt::ShiftModifier, {}, false);
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {}, true);
    // If this repeated release ended Shift, the next Left would move the caret without extending
    // the selection.
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, {}, true);
    send(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier, {}, false);
    send(QEvent::KeyRelease, Qt::Key_Left, Qt::ShiftModifier, {}, false);
    QVERIFY(editor->HasSelection());
    // The caret stood at column 4 after "aaaa"; two Lefts bring it to 2, so the selection runs
    // from 2 to 4.
    QCOMPARE(editor->SelectionStart().nCol, 2);
    QCOMPARE(editor->SelectionEnd().nCol, 4);
    // The real release ends it.
    send(QEvent::KeyRelease, Qt::Key_Shift, {}, {}, false);
    QVERIFY(!editor->IsShiftHeld());
}

VESTRUM_QT_SUITE(KeysTest)

#include "keys_test.moc"
