#pragma once

// PseudoState: runs a plain object's update(dt) and render(frameBuffer) as a
// state, made by the console's ensureState for anything that is not a State.
// It neither runs the lists nor clears the frame buffer. A wrapped null, or
// an object without one of the two, raises "Null Function Pointer" when that
// call is reached.

#include "morv/AnyObject.h"
#include "morv/State.h"

namespace morv {

class PseudoState : public State {
public:
    PseudoState(MORV& console, AnyObject pstate);

    void update(double dt) override;
    void render(FrameBuffer& frameBuffer) override;

    AnyObject pstate;
};

} // namespace morv
