// The Qt tests' entry point: one application, then the suite named first (or every suite).
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <vector>

#include "suites.h"

namespace {
// The name is what the command line is matched against; run takes QTest's arguments and returns a
// number that is 0 when the suite passed.
struct Suite {
    const char* name;
    int (*run)(int, char**);
};
constexpr Suite kSuites[] = {
    {"keys", RunKeysTest},
    {"accelerators", RunAcceleratorsTest},
    {"menus_toolbar", RunMenusToolbarTest},
    {"status_bar", RunStatusBarTest},
    {"pixels", RunPixelsTest},
    {"dialogs", RunDialogsTest},
    {"settings", RunSettingsTest},
    {"find_help", RunFindHelpTest},
    {"wheel", RunWheelTest},
    {"spelling", RunSpellingTest},
    {"desktop", RunDesktopTest},
    {"command_line", RunCommandLineTest},
    {"glyph_runs", RunGlyphRunsTest},
    {"scroll_pixels", RunScrollPixelsTest},
};
}  // namespace

int main(int argc, char** argv) {
    // The program writes its settings: never into the user's own configuration folder.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        // Status 2 means that nothing was run, as opposed to 1 for failed tests.
        std::fprintf(stderr, "XDG_CONFIG_HOME must name a scratch folder for the settings\n");
        return 2;
    }
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // Widgets need the application first. Its constructor also removes the options Qt itself knows
    // from argc and argv, so the arguments are copied only after it.
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vestrum");

    // vestrum_qt_tests [SUITE] [QTest options]
    std::vector<char*> args(argv, argv + argc);
    const char* only = nullptr;
    if (args.size() > 1 && args[1][0] != '-') {
        only = args[1];
        // QTest would take a bare word for the name of a test function, so the suite's name must
        // not reach it.
        args.erase(args.begin() + 1);
    }
    int failures = 0;
    bool found = false;
    for (const Suite& suite : kSuites) {
        if (only && std::strcmp(only, suite.name) != 0) continue;
        found = true;
        failures += suite.run(static_cast<int>(args.size()), args.data());
    }
    // This happens only when a name was given, so the name printed here is not null.
    if (!found) {
        std::fprintf(stderr, "no suite named %s\n", only);
        return 2;
    }
    // The sum is reduced to 0 or 1 because an exit status may keep only its low 8 bits: 256
    // failures would look like success.
    return failures == 0 ? 0 : 1;
}
