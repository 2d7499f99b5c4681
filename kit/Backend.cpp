/*
 * Tracks the single live backend in a function-local static pointer, set by the constructor and
 * cleared by the destructor. current() raises kit::Error while none is installed, and inUse() lets
 * callers test for one first. runFrame is the body of a loop turn shared by every backend.
 */
#include "kit/Backend.h"

#include "kit/Error.h"
#include "kit/Stage.h"

namespace kit {

namespace {

Backend*& installed() {
    static Backend* backend = nullptr;
    return backend;
}

} // namespace

Backend::Backend() {
    if (installed() != nullptr) {
        throw Error("A kit backend is already in use");
    }
    installed() = this;
}

Backend::~Backend() {
    installed() = nullptr;
}

Backend& Backend::current() {
    if (installed() == nullptr) {
        throw Error("No kit backend is in use");
    }
    return *installed();
}

bool Backend::inUse() {
    return installed() != nullptr;
}

void Backend::soundEvent(const SoundEvent&) {}

void Backend::runFrame(Stage& stage) {
    // The order is queued work, then sound completions, then "enterFrame", so enterFrame listeners
    // see this turn's queued work and sound completions already handled.
    mainQueue_.runPending();
    soundOutput_.deliverCompletions();
    stage.dispatchEvent(Event(Event::ENTER_FRAME));
}

} // namespace kit
