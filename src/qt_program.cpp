// Assembling the program on Qt, as the entry point and the Qt tests both do it.
#include "qt_program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QThread>

#include <unistd.h>

#include <cstdio>

#include "base/names.h"
#include "base/termination.h"
#include "base/user_data.h"
#include "resources/art/toolbar_strip.xpm"
#include "resources/art/vestrum_icon.xpm"
#include "resources/art/vestrum_icon_16.xpm"
#include "resources/art/vestrum_icon_32.xpm"
#include "resources/menu_keys.h"
#include "resources/menus.h"
#include "resources/strings.h"
#include "resources/toolbar.h"

namespace {
std::vector<std::string> ToolbarTooltips() {
    std::vector<std::string> tooltips;
    for (const UINT id : kToolbarEntries)
        tooltips.push_back(id ? CommandTooltip(id) : "");
    return tooltips;
}
}  // namespace

const char* ReleaseVersion() {
    return VESTRUM_VERSION;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    QStringList arguments{"vestrum"};
    for (const std::string& arg : args)
        arguments << QString::fromLocal8Bit(arg.data(), static_cast<qsizetype>(arg.size()));
    CommandLine line;
    // parse, not process: process ends the program itself, with status 1 for an error.
    if (!parser.parse(arguments)) {
        line.action = CommandLineAction::Refuse;
        line.output = "vestrum: " + parser.errorText().toStdString() +
                      "\nTry 'vestrum --help' for more information.\n";
        return line;
    }
    if (parser.isSet(help)) {
        line.action = CommandLineAction::ShowHelp;
        line.output =
            "Usage: vestrum [OPTION]... [--] [FILE]\n"
            "A text editor for writing Russian on a keyboard with Latin letters only.\n"
            "\n"
            "  -h, --help     show this help and exit\n"
            "  -v, --version  show the version and exit\n"
            "  --             end of the options: what follows is a file name\n"
            "\n"
            "FILE is opened at start.\n";
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLineAction::ShowVersion;
        line.output = std::string(kProgramName) + " " + ReleaseVersion() + "\n";
        return line;
    }
    // The parser has only options without values, so the file names are the arguments that are
    // no option, and all after "--"; taken from the bytes given, as decoding may lose some.
    bool bOptionsEnded = false;
    for (const std::string& arg : args) {
        if (!bOptionsEnded && arg == "--") {
            bOptionsEnded = true;
        } else if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.files.push_back(arg);
        }
    }
    return line;
}

QIcon VestrumIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(vestrum_icon_16_xpm));
    icon.addPixmap(QPixmap(vestrum_icon_32_xpm));
    icon.addPixmap(QPixmap(vestrum_icon_xpm));
    return icon;
}

QtProgram::QtProgram()
    : m_frame(std::make_unique<QtFrameWindow>(m_platform, MenuWithKeys(MainMenu()),
                                              ToolbarTooltips(), QPixmap(toolbar_strip_xpm))),
      m_view(new QtViewWidget(m_platform, m_frame.get())) {
    // The menus show each command's keys from the accelerator table, right-aligned after a tab.
    m_view->SetMenuDecoration(
        [](const std::vector<MenuItem>& items) { return MenuWithKeys(items); });
    m_frame->setCentralWidget(m_view);
    m_frame->setWindowIcon(VestrumIcon());
    m_platform.SetMainWindow(m_frame.get());
    // A dictionary that is not there turns its language off, without a word to the user.
    m_spellChecker.LoadSystemDictionaries();
    const std::string dataFolder = UserDataFolder();
    m_app.SetSpellChecker(&m_spellChecker, dataFolder.empty() ? "" : dataFolder + "/dictionary");
}

QtProgram::~QtProgram() {
    // The core goes before the windows it draws into.
    m_view->SetTargets(nullptr, nullptr, {});
    m_view->SetTextSource(nullptr);
    m_frame->SetTargets(nullptr, {});
    m_platform.SetAfterDialogInput({});
}

void QtProgram::WatchTerminationSignals() {
    const int fd = InstallTerminationHandlers();
    if (fd < 0) return;
    m_terminationNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_terminationNotifier.get(), &QSocketNotifier::activated, m_frame.get(),
                     [this, fd] {
                         char bytes[16];
                         while (::read(fd, bytes, sizeof bytes) > 0) {
                         }
                         OnTerminationSignal();
                     });
}

void QtProgram::OnTerminationSignal() {
    if (m_app.HasEnded()) return;
    m_app.OnTerminationSignal();
    // A question, dialog or menu open at the signal runs an event loop of its own, which would go
    // on with an answer nobody gave. The text is kept and the settings written, so the program
    // ends here rather than return into it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QThread::currentThread()->loopLevel() > 1) {
        std::fflush(nullptr);
        ::_exit(0);
    }
}

bool QtProgram::Start(const std::vector<std::string>& args) {
    // Before the start, whose recovery offer and command-line file may already ask questions.
    WatchTerminationSignals();
    if (!m_app.InitInstance(*m_frame, *m_view, args)) return false;
    const auto afterInput = [this] {
        if (!m_app.HasEnded()) m_app.Frame()->OnIdle();
    };
    m_view->SetTargets(m_app.View(), m_app.Frame(), afterInput);
    m_view->SetTextSource(m_app.View());
    m_frame->SetTargets(m_app.Frame(), afterInput);
    m_platform.SetAfterDialogInput(afterInput);
    afterInput();
    m_view->setFocus();
    QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, m_frame.get(),
        [this](Qt::ApplicationState state) { m_app.Activate(state == Qt::ApplicationActive); });
    return true;
}
