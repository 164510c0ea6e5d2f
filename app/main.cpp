// aeroduel: the desktop game, and the headless runner for tests and tools.

#include <iostream>

#include "app/runner/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return aeroduel::RunMain(args, std::cout, std::cerr);
}
