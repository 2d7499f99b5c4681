#pragma once

// CollisionSystem: tests the round bodies of plain Collision components (a
// TilemapCollision does not count) against each other; when two circles
// overlap or touch, both callbacks run, the visited entity's first, in the
// visit of each of the two. Members without a Pos take no part.
//
// updateEntity is one visit: the visited member against every other member,
// in ID order, both with the values they have when they are tested. The
// pass, update, makes the same visits in the same order but meets only the
// members whose circles may reach the visited one (see BroadPhase), with the
// same calls in the same order.
//
// Callbacks may change the members during the pass: an entity that has left
// the members, or has lost or replaced its Collision or Pos, takes no further
// part in the pass; one that joins the members is met from the next visit on.
// The two entities of a call moved or resized in place count at once; another
// entity's Pos or Collision changed in place by a callback counts from the
// next pass, unless the callback also touches that entity (an `add` of no
// components will do).

#include "src/ecs/UpdateSystem.h"
#include "src/ecs/systems/PairwisePass.h"

namespace ecs::systems {

class CollisionSystem : public UpdateSystem {
public:
    CollisionSystem();

    void update(double dt) override;
    void updateEntity(Entity& a, double dt) override;

private:
    // The visit of `a`, the i-th member of the pass.
    void visit(Entity& a, std::size_t i, PairwisePass::Visit& pass);

    PairwisePass passes_;
};

} // namespace ecs::systems
