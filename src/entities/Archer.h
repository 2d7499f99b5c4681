#pragma once

// Archer: a fixed enemy that draws nothing and cannot be hit. Every half
// second it picks at random one unit of the player's side standing level with
// it or below it within reach, and shoots an arrow at where that unit stands.

#include "src/ecs/Entity.h"

#include <string_view>

namespace entities {

class Archer : public ecs::Entity {
public:
    // The first shot comes after a random part of the interval, taken from
    // the platform's random, so archers placed together do not fire in step.
    Archer(double x, double y);

    std::string_view className() const override { return "entities.Archer"; }

    // The timer callback: chooses a target and shoots, or does nothing.
    void onTimer();
};

} // namespace entities
