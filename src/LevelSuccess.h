#pragma once

// LevelSuccess: the mission-complete screen over the finished level, frozen.
// START records the won attempt and opens the shop for the next map.

#include "morv/State.h"

#include <memory>

class GameMain;

namespace morv {
class FrameBuffer;
}

class LevelSuccess : public morv::State {
public:
    LevelSuccess(morv::MORV& console, std::shared_ptr<GameMain> game);

    void render(morv::FrameBuffer& frameBuffer) override;

    std::shared_ptr<GameMain> game;
};
