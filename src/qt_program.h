// QtProgram: the whole program assembled on Qt: desktop, frame window, view widget, application.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_view_widget.h"
#include "spelling/hunspell_checker.h"

class QSocketNotifier;

class QtProgram {
  public:
    QtProgram();
    QtProgram(const QtProgram&) = delete;
    QtProgram& operator=(const QtProgram&) = delete;
    ~QtProgram();

    // Starts the application with its command-line arguments (after the program's name);
    // false when it ended at once. Activation then follows the application's state.
    bool Start(const std::vector<std::string>& args);

    CQuorvelApp& App() { return m_app; }
    QtFrameWindow& Frame() { return *m_frame; }
    QtViewWidget& View() { return *m_view; }
    QtPlatform& Platform() { return m_platform; }

  private:
    // SIGTERM and SIGHUP reach the program through the event loop, as any other input does.
    void WatchTerminationSignals();
    void OnTerminationSignal();

    QtPlatform m_platform;
    // The system's Russian and English dictionaries, which the view checks words against.
    HunspellChecker m_spellChecker;
    std::unique_ptr<QtFrameWindow> m_frame;
    QtViewWidget* m_view;  // owned by the frame window
    CQuorvelApp m_app;
    std::unique_ptr<QSocketNotifier> m_terminationNotifier;
};

// The program's icon in its three sizes.
QIcon VestrumIcon();

// The release version, from the build (VERSION in CMakeLists.txt).
const char* ReleaseVersion();

// What the command line asks of the program.
enum class CommandLineAction { Run, ShowHelp, ShowVersion, Refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    // The file names, byte for byte as given (the first is opened).
    std::vector<std::string> files;
    // For help and version the text for standard output; for a refusal the message for standard
    // error.
    std::string output;
};

// Reads the arguments after the program's name: -h/--help, -v/--version, file names, and "--"
// after which every argument is a file name. Needs no application object, so that help and
// version work without a display.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
