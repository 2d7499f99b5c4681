#pragma once

// Transition: the iris between two screens. For PHASE_TIME seconds a circle of
// colour 1 closes over the outgoing screen (OUT), then for as long it opens
// over the incoming one (IN); then the incoming screen becomes current. The
// screen of the current phase is updated and drawn every frame into the
// transition's frame buffer, under the mask. Built once per change of screen
// and handed to setState by its builder. Its phase callbacks observe it
// through a raw pointer (the timeline they live in is its own), so once it
// has handed over nothing holds it, and it lets go of both screens.

#include "morv/Bitmap.h"
#include "morv/State.h"
#include "morv/Timeline.h"

#include <memory>

enum class TransitionState { OUT, IN };

class Transition : public morv::State {
public:
    static constexpr double PHASE_TIME = 0.75;

    static constexpr const char* NO_SCREEN = "Transition needs a screen to leave and one to enter";

    // Raises NO_SCREEN when `from` or `to` is null.
    Transition(morv::MORV& console, std::shared_ptr<morv::State> from,
               std::shared_ptr<morv::State> to);

    void update(double dt) override;
    void render(morv::FrameBuffer& frameBuffer) override;

    std::shared_ptr<morv::State> from;
    std::shared_ptr<morv::State> to;
    TransitionState state = TransitionState::OUT;
    morv::Timeline timeline;
    double r;
    morv::Bitmap over;
};
