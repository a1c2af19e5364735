// Vestrum on Qt 6: the entry point.
#include <QApplication>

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
    QtProgram program;
    if (!program.Start(args)) return 1;
    return QApplication::exec();
}
