#pragma once

// CollisionSystem: tests the round bodies of plain Collision components (a
// TilemapCollision does not count) against each other; when two circles
// overlap or touch, both callbacks run, the visited entity's first, in the
// visit of each of the two. Members without a Pos take no part.
//
// Callbacks may change the members during the pass: an entity that has left
// the members, or has lost or replaced its Collision or Pos, takes no further
// part in the pass.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class CollisionSystem : public UpdateSystem {
public:
    CollisionSystem();

    void updateEntity(Entity& a, double dt) override;
};

} // namespace ecs::systems
