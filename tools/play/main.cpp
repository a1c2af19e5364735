// vestrum-play: runs a scenario script against the headless program and prints its state.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "base/termination.h"
#include "scenario.h"

int main(int argc, char** argv) {
    // SIGTERM and SIGHUP end the program as they end the real one: a modified text is kept.
    InstallTerminationHandlers();
    PlayOptions options;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--size") == 0) {
        if (i + 2 >= argc) {
            std::cerr << "usage: vestrum-play [--size W H] SCRIPT [FILE]\n";
            return 2;
        }
        options.nWidth = std::atoi(argv[i + 1]);
        options.nHeight = std::atoi(argv[i + 2]);
        i += 3;
    }
    if (i >= argc || options.nWidth <= 0 || options.nHeight <= 0) {
        std::cerr << "usage: vestrum-play [--size W H] SCRIPT [FILE]\n";
        return 2;
    }
    const std::string path = argv[i];
    if (i + 1 < argc) options.args.push_back(argv[i + 1]);
    if (path == "-") return RunScenario(std::cin, std::cout, std::cerr, options);
    std::ifstream script(path);
    if (!script) {
        std::cerr << "vestrum-play: cannot read " << path << '\n';
        return 2;
    }
    return RunScenario(script, std::cout, std::cerr, options);
}
