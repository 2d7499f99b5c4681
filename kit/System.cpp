/*
 * Forwards the timer, exit and message boxes to Backend::current, and keeps the process arguments
 * in a function-local static vector that arguments and parseArguments read.
 */
#include "kit/System.h"

#include "kit/ArgumentParser.h"
#include "kit/Backend.h"

#include <cstdlib>

namespace kit {

namespace {

std::vector<std::string>& stored() {
    static std::vector<std::string> arguments;
    return arguments;
}

} // namespace

int System::getTimer() {
    return Backend::current().getTimer();
}

void System::exit(int code) {
    Backend::current().exit(code);
    // Not reached: every backend's exit ends the process or unwinds.
    std::abort();
}

void System::showMessageBox(const std::string& title, const std::string& message) {
    Backend::current().showMessageBox(title, message);
}

void System::setArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Copying stops at argc or at the first null entry, whichever comes first; a null argv gives
    // an empty list.
    for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        arguments.emplace_back(argv[i]);
    }
    setArguments(std::move(arguments));
}

void System::setArguments(std::vector<std::string> arguments) {
    // Replaces any arguments stored earlier.
    stored() = std::move(arguments);
}

const std::vector<std::string>& System::arguments() {
    return stored();
}

void System::parseArguments(WindowAttributes& attributes) {
    kit::parseArguments(attributes, stored());
}

} // namespace kit
