// The menu bar's texts and states, the toolbar's buttons, pictures, tooltips and check states.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "program_fixture.h"
#include "suites.h"

namespace {

// The items of a menu as texts, "-" for a separator.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

// Icons cannot be compared directly, so the button's icon is rendered at a fixed 20 by 20 and the
// tests compare pixels.
QImage Picture(const QToolButton* button) {
    return button->icon().pixmap(20, 20).toImage();
}

}  // namespace

// The tests reach the same commands by key, menu item and toolbar button, and compare the text,
// the mode and the buttons afterwards. Menu items are looked up by their full text, keys included,
// so a changed caption or key breaks the lookups as well as the text comparisons.
class MenusToolbarTest : public ProgramTest {
    Q_OBJECT

  private slots:
    void menuTextsShowTheKeysOfTheirCommands();
    void editMenuStatesFollowTheTextWhenShown();
    void contextMenuShowsTheKeysAndRunsItsCommands();
    void toolbarEntries();
    void modeButtonsFollowTheModeFromKeyButtonAndMenu();
    void viewToolbarHidesAndShowsKeepingTheModeButtons();

  private:
    // Shows a menu as the user opens it (its states are set then) and closes it again.
    void Open(QMenu* menu) {
        // popup() returns at once, unlike exec(), so the test goes on while the menu is up; the
        // caller has to hide it again.
        menu->popup(m_program->Frame().mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
    }
    // The index counts separators too, and a separator's place gives null, as toolbarEntries
    // checks.
    QToolButton* Button(int nIndex) { return m_program->Frame().ToolButton(nIndex); }
    // Right-clicks the view and, while its context menu is up, reads the items' texts (a "~" in
    // front of a grayed one); then picks the item with the given text, or closes the menu.
    QStringList RightClickMenu(const QString& pick = {}) {
        QStringList texts;
        // The timer is set before the click because the click returns only after the menu has
        // closed: the menu runs its own event loop, and the lambda fires inside it. This is also
        // why capturing the local texts by reference works, as the lambda has finished before they
        // are returned.
        QTimer::singleShot(0, [&] {
            // On a timeout this leaves only the lambda, not the test, so the menu is not null in
            // the lines below.
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) {
                    texts << "-";
                    continue;
                }
                texts << (action->isEnabled() ? "" : "~") + action->text();
                // The default empty pick matches none of the captioned items, so the menu is then
                // just read and closed.
                if (action->text() == pick) chosen = action;
            }
            if (chosen) {
                // Return acts on the active item, so the command goes the way a user's choice
                // does, and the menu closes by itself.
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                // The menu has to be closed here, or its event loop would go on and the click
                // below would not return.
                menu->close();
            }
        });
        QTest::mouseClick(View(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        return texts;
    }
};

void MenusToolbarTest::menuTextsShowTheKeysOfTheirCommands() {
    // The resources' texts before the tab; after it, right-aligned, every key of the command.
    QCOMPARE(Texts(m_program->Frame().menuBar()->actions()),
             (QStringList{"&File", "&Edit", "&View", "&Help"}));
    // The File menu is read without being opened, so the four recent entries still have their
    // placeholder text.
    QCOMPARE(Texts(Menu(0)->actions()),
             (QStringList{"&New", "&Open...", "&Save\tCtrl+S", "Save &As...", "-", "Recent File",
                          "Recent File", "Recent File", "Recent File", "-", "E&xit"}));
    // Undo has two keys, which share one column after the tab, separated by a comma.
    QCOMPARE(Texts(Menu(1)->actions()),
             (QStringList{"&Undo\tCtrl+Z, Alt+Backspace", "&Redo\tCtrl+Y", "-", "Cu&t\tShift+Del",
                          "C&opy\tCtrl+Ins", "P&aste\tShift+Ins", "-", "&Select All\tAlt+A", "-",
                          "Find\tCtrl+F", "-", "&Cyrillic/Latin\tAlt+C", "ASCII/&Unicode\tAlt+U",
                          "-", "To &Cyrillic\tAlt+R", "To &Latin\tAlt+L",
                          "Fix &Keyboard Layout\tAlt+K", "&Passport Latin\tAlt+P"}));
    QCOMPARE(Texts(Menu(2)->actions()), (QStringList{"&Toolbar", "Check &Spelling"}));
    QCOMPARE(Texts(Menu(3)->actions()), (QStringList{"Help\tF1", "-", "&About"}));
    // The keys are the frame's accelerators: no item carries a Qt shortcut of its own.
    for (int m = 0; m < 4; ++m) {
        // Qt draws the part after the tab as the key column without making a shortcut of it. A
        // real shortcut would let Qt act on the key besides the frame's accelerators.
        for (const QAction* action : Menu(m)->actions())
            QVERIFY(action->shortcut().isEmpty());
    }
}

void MenusToolbarTest::editMenuStatesFollowTheTextWhenShown() {
    QMenu* edit = Menu(1);
    Open(edit);
    // With an empty text, no selection and an empty clipboard, there is nothing for any of these
    // to work on.
    for (const char* text :
         {"&Undo\tCtrl+Z, Alt+Backspace", "&Redo\tCtrl+Y", "Cu&t\tShift+Del", "C&opy\tCtrl+Ins",
          "P&aste\tShift+Ins", "&Select All\tAlt+A", "Find\tCtrl+F", "To &Cyrillic\tAlt+R",
          "To &Latin\tAlt+L", "Fix &Keyboard Layout\tAlt+K", "&Passport Latin\tAlt+P"}) {
        QVERIFY2(!MenuItem(1, text)->isEnabled(), text);
    }
    // The two mode switches need no text, so they stay enabled.
    QVERIFY(MenuItem(1, "&Cyrillic/Latin\tAlt+C")->isEnabled());
    QVERIFY(MenuItem(1, "ASCII/&Unicode\tAlt+U")->isEnabled());
    edit->hide();
    Open(Menu(3));
    QVERIFY(MenuItem(3, "Help\tF1")->isEnabled());
    QVERIFY(MenuItem(3, "&About")->isEnabled());
    Menu(3)->hide();

    Type(View(), "ab");
    // Shift+Left selects the b, which Cut and Copy need; nothing has been undone yet, so Redo
    // stays gray.
    QTest::keyClick(View(), Qt::Key_Left, Qt::ShiftModifier);
    Open(edit);
    QVERIFY(MenuItem(1, "&Undo\tCtrl+Z, Alt+Backspace")->isEnabled());
    QVERIFY(!MenuItem(1, "&Redo\tCtrl+Y")->isEnabled());
    QVERIFY(MenuItem(1, "Cu&t\tShift+Del")->isEnabled());
    QVERIFY(MenuItem(1, "C&opy\tCtrl+Ins")->isEnabled());
    QVERIFY(MenuItem(1, "&Select All\tAlt+A")->isEnabled());
    QVERIFY(MenuItem(1, "Find\tCtrl+F")->isEnabled());
    QVERIFY(MenuItem(1, "To &Cyrillic\tAlt+R")->isEnabled());
    QVERIFY(MenuItem(1, "&Passport Latin\tAlt+P")->isEnabled());
    edit->hide();

    // An item runs its command: Undo takes the typing back, and Redo is enabled then.
    MenuItem(1, "&Undo\tCtrl+Z, Alt+Backspace")->trigger();
    // A single Undo removes both letters, since they were typed in a row.
    QCOMPARE(Lines(*m_program), QStringList{""});
    // The states are set as the menu is shown, so it must be opened again before they are read.
    Open(edit);
    QVERIFY(!MenuItem(1, "&Undo\tCtrl+Z, Alt+Backspace")->isEnabled());
    QVERIFY(MenuItem(1, "&Redo\tCtrl+Y")->isEnabled());
    edit->hide();
}

void MenusToolbarTest::contextMenuShowsTheKeysAndRunsItsCommands() {
    // No item is picked, so this call only reads the menu. It ends after the mode switches,
    // without the conversions the Edit menu has, and its last caption has its & in a different
    // place from the Edit menu's.
    QCOMPARE(
        RightClickMenu(),
        (QStringList{"~&Undo\tCtrl+Z, Alt+Backspace", "~&Redo\tCtrl+Y", "-", "~Cu&t\tShift+Del",
                     "~C&opy\tCtrl+Ins", "~P&aste\tShift+Ins", "-", "~&Select All\tAlt+A", "-",
                     "~Find\tCtrl+F", "-", "&Cyrillic/Latin\tAlt+C", "&ASCII/Unicode\tAlt+U"}));
    Type(View(), "ab");
    QTest::keyClick(View(), Qt::Key_Left, Qt::ShiftModifier);
    // The decorated item still carries its command: Copy puts the selection on the clipboard.
    const QStringList texts = RightClickMenu("C&opy\tCtrl+Ins");
    // The texts carry no "~", which shows that both items were enabled.
    QVERIFY(texts.contains("C&opy\tCtrl+Ins"));
    QVERIFY(texts.contains("&Undo\tCtrl+Z, Alt+Backspace"));
    // The clipboard may be filled a little later than the key press, so it is polled; the b is
    // what Shift+Left selected.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString("b"));
    QCOMPARE(Lines(*m_program), QStringList{"ab"});
}

void MenusToolbarTest::toolbarEntries() {
    const QList<QAction*> entries = m_program->Frame().ToolBarWidget()->actions();
    // Thirteen buttons and four separators.
    QCOMPARE(entries.size(), 17);
    QList<int> separators;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i]->isSeparator()) separators << i;
        // A missing button and a separator must go together at every index, which the fixed
        // indices used in this class rely on.
        QCOMPARE(Button(i) == nullptr, entries[i]->isSeparator());
    }
    QCOMPARE(separators, (QList<int>{3, 7, 10, 13}));

    // The index is the place in the whole toolbar, so the separators at 3, 7, 10 and 13 are
    // skipped in the table.
    struct Expected {
        int index;
        const char* tooltip;
        bool enabled;  // on a new text with an empty clipboard
    };
    const Expected buttons[] = {
        {0, "New", true},
        {1, "Open", true},
        {2, "Save", true},
        {4, "Cut", false},
        {5, "Copy", false},
        {6, "Paste", false},
        {8, "Undo (Ctrl+Z)", false},
        {9, "Redo (Ctrl+Y)", false},
        {11, "Cyr/Lat Toggle", true},
        {12, "ASCII/Unicode Toggle", true},
        {14, " Help", true},
        {15, "", false},
        {16, "", false},
    };
    QList<QImage> pictures;
    for (const Expected& e : buttons) {
        QToolButton* button = Button(e.index);
        QVERIFY(button);
        const QByteArray where = QByteArray("button ") + QByteArray::number(e.index);
        QVERIFY2(button->toolTip() == QString(e.tooltip), where);
        QVERIFY2(button->isEnabled() == e.enabled, where);
        // Only the two mode buttons hold a checked state; the others just run a command.
        QVERIFY2(button->isCheckable() == (e.index == 11 || e.index == 12), where);
        if (e.index >= 15) {
            QVERIFY2(button->icon().isNull(), where);  // the placeholders show nothing
            continue;
        }
        const QImage picture = Picture(button);
        QVERIFY2(!picture.isNull(), where);
        // QList compares the images by their pixels, so two buttons that share a picture fail even
        // if their icons are separate objects.
        QVERIFY2(!pictures.contains(picture), where);  // each button its own picture
        pictures << picture;
    }

    // Disabled buttons cannot be pressed.
    QTest::mouseClick(Button(15), Qt::LeftButton);
    QTest::mouseClick(Button(8), Qt::LeftButton);
    QCOMPARE(Lines(*m_program), QStringList{""});
    QVERIFY(!Button(15)->isEnabled());
}

void MenusToolbarTest::modeButtonsFollowTheModeFromKeyButtonAndMenu() {
    QToolButton* cyr = Button(11);
    QToolButton* uni = Button(12);
    // The unchecked pictures are kept to compare with later: a mode change must swap the picture
    // as well as the check state.
    const QImage latin = Picture(cyr);
    const QImage ascii = Picture(uni);
    QVERIFY(!cyr->isChecked());
    QVERIFY(!uni->isChecked());

    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    const QImage cyrillic = Picture(cyr);
    QVERIFY(cyrillic != latin);
    QVERIFY(cyr->isChecked());
    // The modes are independent: Alt+C leaves the other button's picture and state alone.
    QCOMPARE(Picture(uni), ascii);
    QVERIFY(!uni->isChecked());

    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    const QImage unicode = Picture(uni);
    QVERIFY(unicode != ascii);
    QVERIFY(uni->isChecked());

    // The button itself: back to Latin, and the view types Latin.
    QTest::mouseClick(cyr, Qt::LeftButton);
    QVERIFY(!m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(!cyr->isChecked());
    QCOMPARE(Picture(cyr), latin);
    // A click on the toolbar must not keep the focus, or the user's next letters would miss the
    // text.
    QVERIFY(View()->hasFocus());
    Type(View(), "a");
    QCOMPARE(Lines(*m_program), QStringList{"a"});

    // The menu item: Cyrillic again; the item itself never shows a check mark.
    QAction* item = MenuItem(1, "&Cyrillic/Latin\tAlt+C");
    item->trigger();
    QVERIFY(m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(cyr->isChecked());
    QCOMPARE(Picture(cyr), cyrillic);
    QVERIFY(!item->isChecked());
    Type(View(), "a");
    // The two letters look alike but differ: the first is the Latin a typed before, the second the
    // Cyrillic а that the same key gives now.
    QCOMPARE(Lines(*m_program), QStringList{"aа"});

    // Twice more each: the start again.
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    // Alt+C has just turned Cyrillic off and Alt+U has turned Unicode off; these two clicks turn
    // Unicode on and off again, so both buttons end where they started.
    QTest::mouseClick(uni, Qt::LeftButton);
    QTest::mouseClick(uni, Qt::LeftButton);
    QVERIFY(!cyr->isChecked());
    QVERIFY(!uni->isChecked());
    QCOMPARE(Picture(cyr), latin);
    QCOMPARE(Picture(uni), ascii);
}

void MenusToolbarTest::viewToolbarHidesAndShowsKeepingTheModeButtons() {
    QToolBar* bar = m_program->Frame().ToolBarWidget();
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    // Taken before hiding, to show that the toolbar returns with the same picture.
    const QImage cyrillic = Picture(Button(11));
    QAction* toolbarItem = MenuItem(2, "&Toolbar");
    Open(Menu(2));
    QVERIFY(toolbarItem->isChecked());
    Menu(2)->hide();

    toolbarItem->trigger();
    // isHidden() tells whether the toolbar itself was hidden, whereas isVisible() would also
    // depend on the window around it.
    QVERIFY(bar->isHidden());
    // The check mark, too, is brought up to date when the menu is shown, so the menu is opened
    // before each look at it.
    Open(Menu(2));
    QVERIFY(!toolbarItem->isChecked());
    Menu(2)->hide();
    // A mode changed while the toolbar is hidden shows when it comes back.
    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);

    toolbarItem->trigger();
    QVERIFY(!bar->isHidden());
    QVERIFY(Button(11)->isChecked());
    QCOMPARE(Picture(Button(11)), cyrillic);
    // Alt+U was pressed while the toolbar was hidden, so this checks that the button took up a
    // change made out of sight.
    QVERIFY(Button(12)->isChecked());
    Open(Menu(2));
    QVERIFY(toolbarItem->isChecked());
    Menu(2)->hide();
}

VESTRUM_QT_SUITE(MenusToolbarTest)

#include "menus_toolbar_test.moc"
