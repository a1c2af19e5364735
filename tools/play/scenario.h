// The scenario player: runs a script of user actions against the headless program.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The view window's size in pixels: its client rectangle while no scroll bar is shown.
struct ViewSize {
    int nWidth = 640;
    int nHeight = 400;
};

// What the command line says; each part given wins over the script's own header line.
struct PlayOptions {
    std::optional<ViewSize> size;     // "# size: W H"; 640 x 400 when neither says
    std::optional<std::string> file;  // the program's command-line argument ("# file: PATH")
    std::string scriptFolder = ".";   // what "{dir}" in "# file:" stands for
};

// Runs every command of the script, printing what `dump`, `settings` and `menu` ask for to out and
// script errors, with their line numbers, to err. The script's first lines, while they are
// comments, may be "# size: W H" and "# file: PATH". Returns 0, or 2 after an error of the script.
int RunScenario(std::istream& script, std::ostream& out, std::ostream& err,
                const PlayOptions& options);

// The program vestrum-play with its arguments after its name: [--size W H] SCRIPT [FILE], where
// SCRIPT "-" is read from in, or --help. Returns its exit status.
int PlayMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);
