// The command line: options, file names and "--", and the real program's output and exit status.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <string>
#include <vector>

#include "qt_program.h"
#include "suites.h"

// Lets QtTest store the type in a data column and QFETCH read it back. The macro specialises a Qt
// template, so it stands outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(CommandLineAction)

namespace {
using Args = std::vector<std::string>;

// The status stays -1 unless the program ended by itself, so a run that hung, crashed or did not
// start matches neither 0 nor 2.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The installed-to-be program with no display at all: help and version must not need one.
Run RunProgram(const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // With the xcb platform asked for and DISPLAY removed, a program that set up its window system
    // before handling the option would fail here.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    process.start(VESTRUM_PROGRAM, args);
    Run run;
    // False after 30 seconds or when the program could not be started. The second wait lets the
    // killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code means something only after a normal exit; a crash keeps the -1.
    if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
}  // namespace

Q_DECLARE_METATYPE(Args)

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest pairs each slot with the one of the same name ending in _data and runs it once per
    // row, so the two must be renamed together.
    void argumentsAreReadAsOptionsAndFiles_data();
    void argumentsAreReadAsOptionsAndFiles();
    void helpAndVersionPrintAndEndWithoutADisplay_data();
    void helpAndVersionPrintAndEndWithoutADisplay();
    void anUnknownOptionIsRefusedWithStatusTwo();
};

// Files are expected only with Run: when help, version or a refusal is the outcome, the list is
// empty even if a name was given, as for "a.txt" with "-h".
void CommandLineTest::argumentsAreReadAsOptionsAndFiles_data() {
    QTest::addColumn<Args>("args");
    QTest::addColumn<CommandLineAction>("action");
    QTest::addColumn<Args>("files");
    using A = CommandLineAction;
    QTest::newRow("nothing") << Args{} << A::Run << Args{};
    QTest::newRow("a file") << Args{"notes.txt"} << A::Run << Args{"notes.txt"};
    QTest::newRow("help") << Args{"--help"} << A::ShowHelp << Args{};
    QTest::newRow("-h beside a file") << Args{"a.txt", "-h"} << A::ShowHelp << Args{};
    QTest::newRow("version") << Args{"-v"} << A::ShowVersion << Args{};
    // Help is given last here, so the choice cannot come from which option was read first.
    QTest::newRow("help wins over version") << Args{"--version", "--help"} << A::ShowHelp << Args{};
    QTest::newRow("unknown long option") << Args{"--bogus"} << A::Refuse << Args{};
    QTest::newRow("unknown short option") << Args{"-x", "a.txt"} << A::Refuse << Args{};
    QTest::newRow("an option taking no value given one")
        << Args{"--help=yes"} << A::Refuse << Args{};
    QTest::newRow("-- ends the options")
        << Args{"--", "--help", "-x"} << A::Run << Args{"--help", "-x"};
    // Only the first "--" is dropped; after it even another "--" counts as a name.
    QTest::newRow("a second -- is a file") << Args{"--", "--"} << A::Run << Args{"--"};
    QTest::newRow("a lone dash is a file") << Args{"-"} << A::Run << Args{"-"};
    // Bytes that are no UTF-8 reach the program as they were given.
    QTest::newRow("a name that is no UTF-8")
        << Args{"caf\xE9.txt"} << A::Run << Args{"caf\xE9.txt"};
    // The "--" between the names vanishes, and the names on both sides keep their order.
    QTest::newRow("files in order") << Args{"b", "--", "a"} << A::Run << Args{"b", "a"};
}

void CommandLineTest::argumentsAreReadAsOptionsAndFiles() {
    QFETCH(Args, args);
    QFETCH(CommandLineAction, action);
    QFETCH(Args, files);
    const CommandLine line = ParseCommandLine(args);
    QCOMPARE(line.action, action);
    QCOMPARE(line.files, files);
}

// Each row holds just the beginning of the output, so the rest of the help text can change without
// touching the test.
void CommandLineTest::helpAndVersionPrintAndEndWithoutADisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--help") << "--help"
                            << "Usage: vestrum [OPTION]... [--] [FILE]\n";
    QTest::newRow("-h") << "-h"
                        << "Usage: vestrum [OPTION]... [--] [FILE]\n";
    QTest::newRow("--version") << "--version" << QString("Vestrum %1\n").arg(VESTRUM_VERSION);
    QTest::newRow("-v") << "-v" << QString("Vestrum %1\n").arg(VESTRUM_VERSION);
}

void CommandLineTest::helpAndVersionPrintAndEndWithoutADisplay() {
    QFETCH(QString, option);
    QFETCH(QString, printed);
    const Run run = RunProgram({option});
    // Checked first: QCOMPARE leaves the test on failure, so a run that did not end normally is
    // reported by its status, not by its missing output.
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(printed), qPrintable(run.out));
    // Nothing may go to standard error, not even a warning about the missing display.
    QCOMPARE(run.err, QString());
}

// The refusal goes to standard error alone, and the message names the option without its dashes.
// The valid file name beside it does not save the run.
void CommandLineTest::anUnknownOptionIsRefusedWithStatusTwo() {
    const Run run = RunProgram({"--frobnicate", "notes.txt"});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("vestrum: Unknown option 'frobnicate'.\n"), qPrintable(run.err));
}

VESTRUM_QT_SUITE(CommandLineTest)

#include "command_line_test.moc"
