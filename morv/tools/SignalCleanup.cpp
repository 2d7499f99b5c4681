/*
 * Keeps one pending path in static storage for removePending, which unlinks it, restores the
 * default action and raises the signal again. hold copies the path and installs the handler for
 * each signal not already ignored, saving the action it replaces. release puts back only those
 * saved actions and clears the flag. Blocked masks the signals around these steps, so the handler
 * never sees a half-written path.
 */
#include "morv/tools/SignalCleanup.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace morv::tools {

namespace {

constexpr size_t SIGNAL_COUNT = std::size(SignalCleanup::SIGNALS);

// Read by the handler: written only while the signals are blocked.
char pendingPath[PATH_MAX];
// Set only after pendingPath is complete, and cleared last in release, so the handler unlinks only
// a whole path.
volatile sig_atomic_t pending = 0;

struct sigaction previous[SIGNAL_COUNT];
bool installed[SIGNAL_COUNT];

extern "C" void removePending(int signal) {
    if (pending != 0) {
        unlink(pendingPath);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // Resetting to SIG_DFL first makes the raised signal take its default action instead of
    // entering this handler again.
    sigaction(signal, &fallback, nullptr);
    // Delivered with its default action once the handler returns.
    raise(signal);
}

sigset_t signalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : SignalCleanup::SIGNALS) {
        sigaddset(&set, signal);
    }
    return set;
}

} // namespace

SignalCleanup::Blocked::Blocked() {
    const sigset_t set = signalSet();
    // _previous keeps the mask that was in force, so the destructor restores exactly that and
    // nested guards stay correct.
    sigprocmask(SIG_BLOCK, &set, &_previous);
}

SignalCleanup::Blocked::~Blocked() {
    sigprocmask(SIG_SETMASK, &_previous, nullptr);
}

void SignalCleanup::hold(const std::filesystem::path& file) {
    const std::string& text = file.native();
    if (pending != 0) {
        throw std::logic_error("a second temporary file while one is pending");
    }
    if (text.size() >= sizeof pendingPath) {
        throw std::length_error("a temporary file's path longer than PATH_MAX");
    }
    std::memcpy(pendingPath, text.c_str(), text.size() + 1);
    pending = 1;
    struct sigaction action {};
    action.sa_handler = removePending;
    // Whichever of them comes, the others wait: the path is unlinked once.
    action.sa_mask = signalSet();
    for (size_t i = 0; i < SIGNAL_COUNT; ++i) {
        installed[i] = false;
        // installed records which actions release must restore; an ignored signal or a failed
        // sigaction leaves it false.
        if (sigaction(SIGNALS[i], nullptr, &previous[i]) == 0 &&
            previous[i].sa_handler != SIG_IGN) {
            installed[i] = sigaction(SIGNALS[i], &action, nullptr) == 0;
        }
    }
}

void SignalCleanup::release() {
    for (size_t i = 0; i < SIGNAL_COUNT; ++i) {
        if (installed[i]) {
            sigaction(SIGNALS[i], &previous[i], nullptr);
            installed[i] = false;
        }
    }
    pending = 0;
}

} // namespace morv::tools
