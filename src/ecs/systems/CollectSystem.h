#pragma once

// CollectSystem: pulls collectibles (coins) towards the collector, `speed`
// pixels a step, raising the speed by 7.5 pixels a step for every second of
// play (1/8 pixel each step) while they are on their way. A step that takes one past the
// collector (farther from it than before) is its arrival: `cb` gets the
// collector and the collectible is tagged with Remove.
//
// Without a collector, or while the collector has no Pos, collectibles lie
// where they are and gather no speed.

#include "src/ecs/UpdateSystem.h"

#include <memory>

namespace ecs::systems {

class CollectSystem : public UpdateSystem {
public:
    explicit CollectSystem(std::shared_ptr<Entity> collector);

    void updateEntity(Entity& e, double dt) override;

    // Used whether or not it is still registered.
    const std::shared_ptr<Entity> collector;
};

} // namespace ecs::systems
