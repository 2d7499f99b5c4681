#pragma once

// ProcessEntry: what the program's main runs once it has made the backend.
// Everything happens inside the top-level handler: an error that reaches it
// shows the message box "Error" with the error's text ("null" when it carries
// none) and ends the process with exit code -1. Inside it, first of all and
// before any window exists, the game's configuration is built (the embedded
// cartridge decoded and read), then the application runs (ApplicationMain).

#include <functional>

class ProcessEntry {
public:
    static constexpr int ERROR_EXIT_CODE = -1;

    // Ends the process: with the application's result, or after an error
    // with ERROR_EXIT_CODE.
    static void run();

    // The top-level handler around body.
    static void guard(const std::function<void()>& body);
};
