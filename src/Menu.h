#pragma once

// Menu: the title menu, the first screen after the start-up splash. It starts
// a new play-through or ends the program.

#include "morv/State.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morv {
class FrameBuffer;
}

class Menu : public morv::State {
public:
    explicit Menu(morv::MORV& console);

    void render(morv::FrameBuffer& frameBuffer) override;

    std::vector<std::u16string> items;
    std::int32_t current = 0;
};
