// Vestrum on Qt 6: the entry point.
#include <QApplication>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/names.h"
#include "qt_program.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kProgramName);
    QApplication::setWindowIcon(VestrumIcon());
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    try {
        QtProgram program;
        if (!program.Start(args)) return 1;
        return QApplication::exec();
    } catch (const std::bad_alloc&) {
        // While the program was being put together, before a window could show a box; later
        // every message and command reports for itself.
        std::fputs("vestrum: Not enough memory.\n", stderr);
        return 1;
    }
}
