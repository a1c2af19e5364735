// Vestrum on Qt 6: the entry point.
#include <QApplication>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/names.h"
#include "qt_program.h"

namespace {
// Exit statuses beside 0: the program could not start, and a command line it does not take.
constexpr int kStartFailed = 1;
constexpr int kBadCommandLine = 2;
}  // namespace

int main(int argc, char** argv) {
    // The command line first: help and version print and end without a display.
    const CommandLine commandLine =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
        case CommandLineAction::ShowHelp:
        case CommandLineAction::ShowVersion:
            std::fputs(commandLine.output.c_str(), stdout);
            return 0;
        case CommandLineAction::Refuse:
            std::fputs(commandLine.output.c_str(), stderr);
            return kBadCommandLine;
        case CommandLineAction::Run:
            break;
    }
    // Qt sees only the program's name: the options are ours, and a file named like one of Qt's
    // options (after "--") stays a file.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(kProgramName);
    QApplication::setApplicationVersion(ReleaseVersion());
    // The desktop entry's name: Wayland finds the window's icon through it.
    QGuiApplication::setDesktopFileName("vestrum");
    QApplication::setWindowIcon(VestrumIcon());
    try {
        QtProgram program;
        if (!program.Start(commandLine.files)) return kStartFailed;
        return QApplication::exec();
    } catch (const std::bad_alloc&) {
        // While the program was being put together, before a window could show a box; later
        // every message and command reports for itself.
        std::fputs("vestrum: Not enough memory.\n", stderr);
        return kStartFailed;
    }
}
