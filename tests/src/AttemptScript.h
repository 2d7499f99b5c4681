#pragma once

// AttemptScript: controller 0 held as a player would hold it, step by step,
// over a level's frames; buttons change between frames, as keys do. What a
// script gives back is where the player's unit stood after every frame.

#include "src/GameMain.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/UnitEntity.h"

#include "morv/input/Controller.h"
#include "morv/input/ControllerButton.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace level_test {

// Where a unit stands: (x, y).
using Spot = std::pair<double, double>;

struct Step {
    int frames;
    std::vector<morv::input::ControllerButton> held;
};

// Presses what `held` names and releases the rest of the buttons a unit uses.
inline void hold(morv::input::Controller& pad,
                 const std::vector<morv::input::ControllerButton>& held) {
    using morv::input::ControllerButton;
    for (const ControllerButton b :
         {ControllerButton::UP, ControllerButton::DOWN, ControllerButton::LEFT,
          ControllerButton::RIGTH, ControllerButton::A}) {
        const bool want = std::find(held.begin(), held.end(), b) != held.end();
        if (want && !pad.btn(b)) {
            pad.press(b);
        } else if (!want && pad.btn(b)) {
            pad.release(b);
        }
    }
}

// Runs the steps on the level by itself, one update per frame; the positions
// of `unit` after each of them. The buttons of the last step stay held.
inline std::vector<Spot> play(GameMain& game, morv::input::Controller& pad, const ecs::Entity& unit,
                              const std::vector<Step>& script, double dt) {
    std::vector<Spot> path;
    for (const Step& step : script) {
        hold(pad, step.held);
        for (int i = 0; i < step.frames; ++i) {
            game.update(dt);
            const auto pos = unit.get<ecs::components::Pos>();
            path.push_back(pos ? Spot{pos->x, pos->y} : Spot{});
        }
    }
    return path;
}

} // namespace level_test
