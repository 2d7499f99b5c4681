#include "src/ecs/systems/RepositionSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Reposition.h"

#include <memory>

namespace ecs::systems {

using components::Pos;
using components::Reposition;

RepositionSystem::RepositionSystem() : UpdateSystem(classes<Reposition>()) {}

void RepositionSystem::updateEntity(Entity& e, double dt) {
    Reposition* const r = e.peek<Reposition>();
    Pos* const p = e.peek<Pos>();
    if (!r || !p || !r->from || !r->to) {
        return;
    }
    std::shared_ptr<Reposition> heldMove;
    std::shared_ptr<Pos> heldPos;
    // Without a positive time the fraction is undefined (0 / 0 is NaN): such a
    // move is over before it starts. NaN times end too, instead of never.
    const bool timeless = !(r->time > 0);
    if (timeless || !(r->current_time < r->time)) {
        // Held through the callback, which may take them off the entity.
        heldMove = e.get<Reposition>();
        heldPos = e.get<Pos>();
        if (r->cb) {
            r->cb();
        }
        // A callback that started a new move keeps it.
        if (e.peek<Reposition>() == r) {
            e.remove({heldMove});
        }
    }
    double t = timeless ? 1 : r->current_time / r->time;
    if (t >= 1) {
        t = 1;
    }
    const double v = 1 - (1 - t) * (1 - t);
    p->x = (r->to->x - r->from->x) * v + r->from->x;
    p->y = (r->to->y - r->from->y) * v + r->from->y;
    r->current_time += dt;
}

} // namespace ecs::systems
