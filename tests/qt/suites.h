// The Qt test suites, each run by name from the test program's entry point.
#pragma once

int RunKeysTest(int argc, char** argv);
int RunAcceleratorsTest(int argc, char** argv);
int RunMenusToolbarTest(int argc, char** argv);
int RunStatusBarTest(int argc, char** argv);
int RunPixelsTest(int argc, char** argv);
int RunDialogsTest(int argc, char** argv);
int RunSettingsTest(int argc, char** argv);
int RunFindHelpTest(int argc, char** argv);
int RunWheelTest(int argc, char** argv);
int RunSpellingTest(int argc, char** argv);
int RunDesktopTest(int argc, char** argv);
int RunCommandLineTest(int argc, char** argv);
int RunGlyphRunsTest(int argc, char** argv);
int RunScrollPixelsTest(int argc, char** argv);

// Defines RunNameTest for a test class.
#define VESTRUM_QT_SUITE(Class)                 \
    int Run##Class(int argc, char** argv) {     \
        Class test;                             \
        return QTest::qExec(&test, argc, argv); \
    }
