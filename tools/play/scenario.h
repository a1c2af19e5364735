// The scenario player: runs a script of user actions against the headless program.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct PlayOptions {
    int nWidth = 640;
    int nHeight = 400;
    std::vector<std::string> args;  // the program's command line after its name
};

// Runs every command of the script, printing what `dump`, `settings` and `menu` ask for to out and
// script errors, with their line numbers, to err. Returns 0, or 2 after an error of the script.
int RunScenario(std::istream& script, std::ostream& out, std::ostream& err,
                const PlayOptions& options);
