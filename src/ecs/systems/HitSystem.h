#pragma once

// HitSystem: finds overlapping hit boxes (touching counts) of entities of
// different groups and calls the hitter's callback with the entity it hit and
// the overlap, which points from the hit box toward the hitter's. The hitter
// is the box whose `hits` lists the other's group; each ordered pair is tested
// in the visit of the entity being hit, every frame the boxes overlap.
//
// Callbacks may change the members during the pass: an entity that has left
// the members, or has lost or replaced its Hitbox or Pos, takes no further
// part in the pass (as hit or as hitter), so no callback meets it or its old
// records again in this frame.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class HitSystem : public UpdateSystem {
public:
    HitSystem();

    void updateEntity(Entity& a, double dt) override;
};

} // namespace ecs::systems
