#pragma once

// TheEnd: the victory screen after the last map. Nothing leads away from it.

#include "morv/State.h"

namespace morv {
class FrameBuffer;
}

class TheEnd : public morv::State {
public:
    explicit TheEnd(morv::MORV& console);

    void render(morv::FrameBuffer& frameBuffer) override;
};
