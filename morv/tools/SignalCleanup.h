#pragma once

// SignalCleanup: the one temporary file a tool has open, removed when
// SIGINT, SIGTERM or SIGHUP ends the process before the file is renamed
// into place or removed. The handler only unlinks the path it holds, then
// raises the signal again with its default action, so that the exit status
// still tells the signal. A signal the process ignores stays ignored.

#include <csignal>
#include <filesystem>

namespace morv::tools {

class SignalCleanup {
public:
    // The three signals held back for the guard's lifetime: a file is
    // created and registered, or renamed and forgotten, as one step.
    class Blocked {
    public:
        Blocked();
        ~Blocked();
        Blocked(const Blocked&) = delete;
        Blocked& operator=(const Blocked&) = delete;

    private:
        sigset_t _previous;
    };

    // Both called while Blocked. hold() installs the handlers and takes a
    // copy of the path (at most PATH_MAX - 1 bytes, which any path open(2)
    // takes is); release() forgets it and restores the handlers that were
    // there before. One file at a time.
    static void hold(const std::filesystem::path& file);
    static void release();

    static constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
};

} // namespace morv::tools
