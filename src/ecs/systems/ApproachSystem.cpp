/*
 * Each update points the Direction from the entity's Pos toward the approached entity's Pos plus
 * the shift; dt is ignored because only the heading is written.
 */
#include "src/ecs/systems/ApproachSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Approach.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"

#include "morv/geom/Vec.h"

#include <memory>

namespace ecs::systems {

using components::Approach;
using components::Direction;
using components::Pos;

ApproachSystem::ApproachSystem() : UpdateSystem(classes<Direction, Pos, Approach>()) {}

void ApproachSystem::updateEntity(Entity& e, double) {
    const Approach* const ap = e.peek<Approach>();
    const Pos* const p = e.peek<Pos>();
    Direction* const dir = e.peek<Direction>();
    if (!ap || !p || !dir || !ap->entity) {
        return;
    }
    // A target without a Pos leaves the old Direction in place.
    const Pos* const tp = ap->entity->peek<Pos>();
    if (!tp) {
        return;
    }
    morv::geom::Vec d{tp->x + ap->shift.x - p->x, tp->y + ap->shift.y - p->y};
    // Squared lengths avoid a square root: d=(3,4) with min_radius 5 gives 25 <= 25, so the seeker
    // stops.
    if (d.x * d.x + d.y * d.y <= ap->min_radius * ap->min_radius) {
        d = {0, 0};
    } else {
        morv::geom::Vec::normalize(d);
    }
    dir->dx = d.x;
    dir->dy = d.y;
}

} // namespace ecs::systems
