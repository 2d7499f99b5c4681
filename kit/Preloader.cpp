/*
 * Completes a preloader once, either now through start or from a main-queue task that load queues;
 * the task holds a weak pointer to self_, so it does nothing if the preloader is gone.
 */
#include "kit/Preloader.h"

#include "kit/Backend.h"

namespace kit {

void Preloader::load() {
    if (complete_ || queued_) {
        return;
    }
    queued_ = true;
    std::weak_ptr<Preloader*> self = self_;
    Backend::current().mainQueue().post([self] {
        if (const auto preloader = self.lock()) {
            (*preloader)->finish();
        }
    });
}

void Preloader::update(int, int) {}

void Preloader::start() {
    finish();
}

void Preloader::finish() {
    if (complete_) {
        return;
    }
    complete_ = true;
    onProgress.dispatch(0, 0);
    onComplete.dispatch();
}

} // namespace kit
