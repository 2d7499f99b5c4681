#pragma once

// LevelSuccess: the mission-complete screen over the finished level, frozen.
// START records the won attempt and opens the shop for the next map; after
// a map that names no next one there is nothing to buy for, and START leads
// to the victory screen instead. It acts while it is the current screen, and
// the press that acts hands over to a transition at once.

#include "morv/State.h"

#include <memory>

class GameMain;

namespace morv {
class FrameBuffer;
namespace input {
struct ControllerEvent;
}
} // namespace morv

class LevelSuccess : public morv::State {
public:
    LevelSuccess(morv::MORV& console, std::shared_ptr<GameMain> game);

    void render(morv::FrameBuffer& frameBuffer) override;

    std::shared_ptr<GameMain> game;

private:
    void onButton(const morv::input::ControllerEvent& event);
};
