#pragma once

// Preloader: the loading step before the application starts. The kit has
// nothing to load and shows no loading screen, so it completes at once: load()
// completes at the next turn of the loop, start() completes on the spot. Each
// preloader completes once.

#include "kit/Signal.h"

#include <memory>

namespace kit {

class Preloader {
public:
    Preloader() = default;
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // Progress as (loaded, total).
    Signal<int, int> onProgress;
    Signal<> onComplete;

    // Queues the completion for the loop's next turn, before the first frame.
    void load();
    // Takes a progress report; the kit's preloader shows nothing.
    void update(int loaded, int total);
    // Completes now.
    void start();

    bool complete() const { return complete_; }

private:
    void finish();

    bool complete_ = false;
    bool queued_ = false;
    // Lets a queued completion see whether the preloader still exists.
    std::shared_ptr<Preloader*> self_ = std::make_shared<Preloader*>(this);
};

} // namespace kit
