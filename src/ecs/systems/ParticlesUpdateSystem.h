#pragma once

// ParticlesUpdateSystem: each step ages and moves the level's particles and
// drops those whose lifetime has run out, then lets every emitter (an entity
// with a Pos and a ParticleEmitter) emit when its wait is over. A particle
// lives on in the store after its emitter and its entity are gone.
//
// An emission draws, in this order: the count, the start distance (once), and
// for each particle its speed, angle, lifetime, colour, start and end size.
// Each particle starts at the drawn distance from the entity in the direction
// it flies, so an emission leaves a circle of that radius round the entity.

#include "src/ecs/UpdateSystem.h"

#include "src/shared/ParticlesData.h"

#include <limits>
#include <memory>

namespace ecs::systems {

class ParticlesUpdateSystem : public UpdateSystem {
public:
    explicit ParticlesUpdateSystem(std::shared_ptr<ParticlesData> data);

    const std::shared_ptr<ParticlesData> data;

    void update(double dt) override;
    // One emitter's step.
    void updateEntity(Entity& e, double dt) override;

private:
    // The last angle a particle was thrown at, with its cosine and sine.
    struct Turn {
        double angle = std::numeric_limits<double>::quiet_NaN();
        double cos = 0;
        double sin = 0;
    };
    Turn turn_;
};

} // namespace ecs::systems
