#pragma once

// System: the process-wide operations of the current backend, plus the
// process's arguments for the window-attribute parser; the program's entry
// hands them over with setArguments(argc, argv).

#include "kit/WindowAttributes.h"

#include <string>
#include <vector>

namespace kit {

class System {
public:
    // Milliseconds since the backend started: the one clock for frames, sounds
    // and everything else.
    static int getTimer();

    // Ends the process with the code.
    [[noreturn]] static void exit(int code);

    // The error box: the title, the message, one OK button.
    static void showMessageBox(const std::string& title, const std::string& message);

    // Keeps the process's arguments (argv[0] included) for parseArguments.
    static void setArguments(int argc, const char* const* argv);
    static void setArguments(std::vector<std::string> arguments);
    static const std::vector<std::string>& arguments();

    // Overrides attributes from the arguments "--window-NAME=VALUE" (kit/ArgumentParser.h).
    static void parseArguments(WindowAttributes& attributes);
};

} // namespace kit
