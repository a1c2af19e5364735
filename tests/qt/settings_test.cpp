// Settings in the INI file: written when the application deactivates, read by the next instance.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/qt_platform.h"
#include "program_fixture.h"
#include "suites.h"

namespace {

// The stored "Main Section", key by key.
QMap<QString, QString> StoredSection() {
    QSettings ini(SettingsPath(), QSettings::IniFormat);
    ini.beginGroup("Main Section");
    QMap<QString, QString> values;
    for (const QString& key : ini.childKeys())
        values[key] = ini.value(key).toString();
    return values;
}

// The application's state changes as the desktop reports it.
void Deactivate() {
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
}

}  // namespace

class SettingsTest : public ProgramTest {
    Q_OBJECT

  public:
    SettingsTest() : ProgramTest(Starts::ByTheTest) {}

  private slots:
    void deactivationWritesTheSection();
    void aSecondInstanceReadsTheModesAndTheWindowBack();
    void storedWindowIsPlacedAndClamped_data();
    void storedWindowIsPlacedAndClamped();
    void aMaximizedWindowStoresItsNormalFrame();
    void theSettingsFileIsWhereTheProgramLooks();
    void aSettingsFileThatIsNoRegularFileIsNeverOpened_data();
    void aSettingsFileThatIsNoRegularFileIsNeverOpened();
    void theOldSettingsFileIsMovedOnce();
    void anOldSettingsFileThatIsNoRegularFileStays();
};

void SettingsTest::deactivationWritesTheSection() {
    Start();
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    Deactivate();
    QVERIFY(QFile::exists(SettingsPath()));
    // First run: the default rectangle raised to the least size, 350 x 150 at (150, 150).
    const QMap<QString, QString> expected{
        {"CyrFlag", "1"},  {"UniFlag", "0"},     {"WinLeft", "150"}, {"WinRight", "500"},
        {"WinTop", "150"}, {"WinBottom", "300"}, {"Spelling", "1"},
    };
    QCOMPARE(StoredSection(), expected);
    // The rectangle is the frame's, border and title bar included; the client area lies inside.
    QCOMPARE(Frame().frameGeometry(), QRect(150, 150, 350, 150));
    QVERIFY(Frame().geometry() != Frame().frameGeometry());
    QVERIFY(QRect(150, 150, 350, 150).contains(Frame().geometry()));
}

void SettingsTest::aSecondInstanceReadsTheModesAndTheWindowBack() {
    Start();
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(View(), Qt::Key_U, Qt::AltModifier);
    Frame().setGeometry(Frame().geometry().adjusted(20, 10, 60, 30));
    QTest::qWait(10);
    Deactivate();
    const QMap<QString, QString> written = StoredSection();
    QCOMPARE(written["CyrFlag"], QString("1"));
    QCOMPARE(written["UniFlag"], QString("1"));
    // The first instance ends, and a second one starts.
    Start();
    QVERIFY(m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(m_program->App().Frame()->IsUnicodeOn());
    QVERIFY(Frame().ToolButton(11)->isChecked());
    QVERIFY(Frame().ToolButton(12)->isChecked());
    QCOMPARE(Frame().StatusPanes()[1]->text(), QString(" Cyrillic"));
    QCOMPARE(Frame().StatusPanes()[2]->text(), QString(" Unicode"));
    Type(View(), "a");
    QCOMPARE(Lines(*m_program), QStringList{"а"});
    // The window's frame where the first one's was, and stored the same again.
    const QRect frame = Frame().frameGeometry();
    QCOMPARE(frame.left(), written["WinLeft"].toInt());
    QCOMPARE(frame.top(), written["WinTop"].toInt());
    QCOMPARE(frame.left() + frame.width(), written["WinRight"].toInt());
    QCOMPARE(frame.top() + frame.height(), written["WinBottom"].toInt());
    Deactivate();
    QCOMPARE(StoredSection(), written);
}

void SettingsTest::storedWindowIsPlacedAndClamped_data() {
    QTest::addColumn<QRect>("stored");  // from WinLeft, WinTop to WinRight - 1, WinBottom - 1
    QTest::addColumn<QRect>("placed");  // the frame, border and title bar included
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const int W = desktop.width();
    const int H = desktop.height();
    QTest::newRow("inside") << QRect(QPoint(100, 50), QPoint(599, 349)) << QRect(100, 50, 500, 300);
    QTest::newRow("too small") << QRect(QPoint(10, 20), QPoint(109, 69)) << QRect(10, 20, 350, 150);
    QTest::newRow("past the right and bottom edges")
        << QRect(QPoint(W - 100, H - 50), QPoint(W + 299, H + 149))
        << QRect(W - 400, H - 200, 400, 200);
    QTest::newRow("wider than the desktop, negative top")
        << QRect(QPoint(100, -40), QPoint(W + 199, 159)) << QRect(0, 0, W, 200);
    QTest::newRow("at the corner") << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300);
}

void SettingsTest::storedWindowIsPlacedAndClamped() {
    QFETCH(QRect, stored);
    QFETCH(QRect, placed);
    {
        QSettings ini(SettingsPath(), QSettings::IniFormat);
        ini.beginGroup("Main Section");
        ini.setValue("WinLeft", stored.left());
        ini.setValue("WinTop", stored.top());
        ini.setValue("WinRight", stored.right() + 1);
        ini.setValue("WinBottom", stored.bottom() + 1);
    }
    Start();
    QCOMPARE(Frame().frameGeometry(), placed);
    QVERIFY(!m_program->App().Frame()->IsCyrillicOn());
}

void SettingsTest::aMaximizedWindowStoresItsNormalFrame() {
    Start();
    const QRect normal = Frame().frameGeometry();
    Frame().showMaximized();
    QTRY_VERIFY(Frame().isMaximized());
    QTRY_VERIFY(Frame().frameGeometry() != normal);
    Deactivate();
    const QMap<QString, QString> stored = StoredSection();
    QCOMPARE(QRect(QPoint(stored["WinLeft"].toInt(), stored["WinTop"].toInt()),
                   QPoint(stored["WinRight"].toInt() - 1, stored["WinBottom"].toInt() - 1)),
             normal);
}

void SettingsTest::theSettingsFileIsWhereTheProgramLooks() {
    QCOMPARE(QtProfile::SettingsFilePath(), SettingsPath());
    QVERIFY(QtProfile().UsesSettingsFile());
}

void SettingsTest::aSettingsFileThatIsNoRegularFileIsNeverOpened_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a device that never ends") << "device";
    QTest::newRow("folder") << "folder";
}

// Reading a FIFO would wait for a writer for good, and a device such as /dev/zero never ends: the
// defaults are used, what the program writes stays in memory, and the file is left as it was.
void SettingsTest::aSettingsFileThatIsNoRegularFileIsNeverOpened() {
    QFETCH(QString, kind);
    const QString path = SettingsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo") QCOMPARE(mkfifo(name.constData(), 0600), 0);
    if (kind == "device") QCOMPARE(symlink("/dev/zero", name.constData()), 0);
    if (kind == "folder") QVERIFY(QDir().mkpath(path));
    const auto remove = qScopeGuard([&] { QFile::remove(path) || QDir().rmdir(path); });
    // A generous guard: opening the file would hang here.
    alarm(60);
    {
        QtProfile profile;
        QVERIFY(!profile.UsesSettingsFile());
        QCOMPARE(profile.GetProfileInt("Main Section", "CyrFlag", 7), 7);
        QCOMPARE(profile.GetProfileString("Main Section", "SaveDir", "none"), std::string("none"));
        profile.WriteProfileInt("Main Section", "CyrFlag", 1);
        profile.WriteProfileString("Main Section", "SaveDir", "/tmp");
        QCOMPARE(profile.GetProfileInt("Main Section", "CyrFlag", 7), 1);
        QCOMPARE(profile.GetProfileString("Main Section", "SaveDir", ""), std::string("/tmp"));
    }
    // The whole program starts with the defaults and writes its settings at deactivation.
    Start();
    QCOMPARE(Frame().frameGeometry(), QRect(150, 150, 350, 150));
    QTest::keyClick(View(), Qt::Key_C, Qt::AltModifier);
    Deactivate();
    alarm(0);
    struct stat after {};
    QCOMPARE(lstat(name.constData(), &after), 0);
    if (kind == "fifo") QVERIFY(S_ISFIFO(after.st_mode));
    if (kind == "device") QVERIFY(S_ISLNK(after.st_mode));
    if (kind == "folder") QVERIFY(S_ISDIR(after.st_mode));
}

namespace {
// Settings as an older version wrote them, under its folder.
void WriteOldSettings(const QString& cyrFlag) {
    QDir().mkpath(QFileInfo(QtProfile::OldSettingsFilePath()).absolutePath());
    QSettings ini(QtProfile::OldSettingsFilePath(), QSettings::IniFormat);
    ini.setValue("Main Section/CyrFlag", cyrFlag);
    ini.setValue("Main Section/SaveDir", "/home/old");
}
}  // namespace

// The first start after the change takes the old file over, keys and group unchanged; an old
// file that turns up later (an older version ran again) is left to it.
void SettingsTest::theOldSettingsFileIsMovedOnce() {
    const QString oldPath = QtProfile::OldSettingsFilePath();
    WriteOldSettings("1");
    Start();
    QVERIFY(m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(!QFile::exists(oldPath));
    QVERIFY(!QFileInfo::exists(QFileInfo(oldPath).absolutePath()));
    QCOMPARE(StoredSection()["SaveDir"], QString("/home/old"));

    WriteOldSettings("0");
    Start();
    QVERIFY(m_program->App().Frame()->IsCyrillicOn());
    QVERIFY(QFile::exists(oldPath));
    QCOMPARE(StoredSection()["CyrFlag"], QString("1"));
}

void SettingsTest::anOldSettingsFileThatIsNoRegularFileStays() {
    const QString oldPath = QtProfile::OldSettingsFilePath();
    QDir().mkpath(QFileInfo(oldPath).absolutePath());
    const QByteArray name = QFile::encodeName(oldPath);
    QCOMPARE(mkfifo(name.constData(), 0600), 0);
    const auto remove = qScopeGuard([&] { QFile::remove(oldPath); });
    alarm(60);
    {
        QtProfile profile;
        QVERIFY(profile.UsesSettingsFile());
        QCOMPARE(profile.GetProfileInt("Main Section", "CyrFlag", 7), 7);
    }
    alarm(0);
    struct stat after {};
    QCOMPARE(lstat(name.constData(), &after), 0);
    QVERIFY(S_ISFIFO(after.st_mode));
    QVERIFY(!QFileInfo::exists(SettingsPath()));
}

VESTRUM_QT_SUITE(SettingsTest)

#include "settings_test.moc"
