#pragma once

// MainQueue: work that the kit runs on the main thread at the next turn of the
// loop, before the frame: the preloader's completion and the announcements of
// game-input devices.

#include <deque>
#include <functional>

namespace kit {

class MainQueue {
public:
    void post(std::function<void()> task);

    // Runs the tasks queued before the call, oldest first; tasks they post wait
    // for the next call. When a task raises, the ones after it stay queued.
    void runPending();

    bool empty() const { return tasks_.empty(); }

private:
    std::deque<std::function<void()>> tasks_;
};

} // namespace kit
