#pragma once

// HitSystem: finds overlapping hit boxes (touching counts) of entities of
// different groups and calls the hitter's callback with the entity it hit and
// the overlap, which points from the hit box toward the hitter's. The hitter
// is the box whose `hits` lists the other's group; each ordered pair is tested
// in the visit of the entity being hit, every step the boxes overlap.
//
// updateEntity is one visit: the visited member against every other member,
// in ID order, each with the values it has when it is tested (the visited
// box is taken once, at the start of the visit). The pass, update, makes the
// same visits in the same order but meets only the hitters whose boxes may
// reach the visited one, the visited box as the index last read it (see
// BroadPhase): its callbacks are those of the visits over every member, in
// the same order, with the same arguments.
//
// Callbacks may change the members during the pass. An entity that has left
// the members, or lacks its Hitbox or Pos, is passed over (as hit or as
// hitter); a visit whose own entity leaves or loses or replaces its Hitbox or
// Pos ends there. An entity that joins the members is met from the next visit
// on, and visited from the next pass. A hit box or position replaced, or one
// of the two entities of a call moved or reshaped in place, counts at once;
// so does everything the callback does through the entities and the engine.
// Another entity's Pos or Hitbox changed in place by a callback (written
// through a reference the callback holds) counts from the next pass, unless
// the callback also touches that entity (an `add` of no components will do).

#include "src/ecs/UpdateSystem.h"
#include "src/ecs/systems/PairwisePass.h"

namespace ecs::systems {

class HitSystem : public UpdateSystem {
public:
    HitSystem();

    void update(double dt) override;
    void updateEntity(Entity& a, double dt) override;

private:
    // The visit of `a`, the i-th member of the pass.
    void visit(Entity& a, std::size_t i, PairwisePass::Visit& pass);

    PairwisePass passes_;
};

} // namespace ecs::systems
