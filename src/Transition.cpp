/*
 * Plays an iris between two screens on a timeline of two chained phases. The constructor sets the
 * radius to half the screen's diagonal and schedules the closing phase. The end of that phase
 * switches state to IN and schedules the opening one, whose end makes `to` current. update drives
 * the timeline and the screen of the current phase. render draws that screen and then lays the
 * mask over it.
 */
#include "src/Transition.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Paint.h"

#include <cmath>

namespace {

// Both screens are used every frame, so a null one is refused at construction.
std::shared_ptr<morv::State> required(std::shared_ptr<morv::State> screen) {
    if (!screen) {
        throw morv::Error(Transition::NO_SCREEN);
    }
    return screen;
}

} // namespace

Transition::Transition(morv::MORV& console, std::shared_ptr<morv::State> fromScreen,
                       std::shared_ptr<morv::State> toScreen)
    : State(console), from(required(std::move(fromScreen))), to(required(std::move(toScreen))),
      over(console.width(), console.height()) {
    const double halfW = console.width() / 2.0;
    const double halfH = console.height() / 2.0;
    // R reaches the corners: on 256 x 240 it is sqrt(128² + 120²) ≈ 175.5.
    const double R = std::sqrt(halfW * halfW + halfH * halfH);
    r = R;
    timeline.forWhile(
        PHASE_TIME, [this, R](double t, double T) { r = (1 - (t / T) * (t / T)) * R; },
        [this, R] {
            state = TransitionState::IN;
            timeline.forWhile(
                PHASE_TIME, [this, R](double t, double T) { r = (t / T) * (t / T) * R; },
                [this] { morv.setState(to); });
        });
}

void Transition::update(double dt) {
    timeline.update(dt);
    if (state == TransitionState::OUT) {
        from->update(dt);
    } else {
        to->update(dt);
    }
}

void Transition::render(morv::FrameBuffer& frameBuffer) {
    over.fill(1);
    const int32_t cx = over.round(frameBuffer.width() * 0.5);
    const int32_t cy = over.round(frameBuffer.height() * 0.5);
    const int32_t rr = over.round(r);
    // The mask is refilled with colour 1 every frame, and a circle of colour 0 of the current
    // radius is drawn at the centre.
    morv::Paint::ellipsei(over, cx, cy, rr, rr, 0, 0, false);
    if (state == TransitionState::OUT) {
        from->render(frameBuffer);
    } else {
        to->render(frameBuffer);
    }
    // Whatever scroll the screen left, the mask covers the picture itself.
    frameBuffer.scrollY = 0;
    frameBuffer.scrollX = 0;
    frameBuffer.raster(0, 0, over.data(), 0, frameBuffer.width());
}
