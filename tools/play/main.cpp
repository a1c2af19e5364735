// vestrum-play: runs a scenario script against the headless program and prints its state.
#include <iostream>
#include <string>
#include <vector>

#include "base/termination.h"
#include "scenario.h"

int main(int argc, char** argv) {
    // SIGTERM and SIGHUP end the program as they end the real one: a modified text is kept.
    InstallTerminationHandlers();
    return PlayMain(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                    std::cerr);
}
