/*
 * Copies argv, without the program name, into strings and returns run's status as the exit code.
 */
#include "tools/romtool/Romtool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return romtool::run(args, std::cout, std::cerr);
}
