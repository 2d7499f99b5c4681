/*
 * Forwards each update and render call unchanged to the wrapped object, which the constructor
 * moves in.
 */
#include "morv/PseudoState.h"

namespace morv {

PseudoState::PseudoState(MORV& console, AnyObject pstate)
    : State(console), pstate(std::move(pstate)) {}

void PseudoState::update(double dt) {
    pstate.update(dt);
}

void PseudoState::render(FrameBuffer& frameBuffer) {
    pstate.render(frameBuffer);
}

} // namespace morv
