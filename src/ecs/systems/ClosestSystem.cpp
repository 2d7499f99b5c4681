#include "src/ecs/systems/ClosestSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Pos.h"

#include <memory>

namespace ecs::systems {

using components::Closest;
using components::Pos;

ClosestSystem::ClosestSystem() : UpdateSystem(classes<Pos, Closest>()) {}

void ClosestSystem::updateEntity(Entity& e, double) {
    const std::shared_ptr<Pos> p = e.get<Pos>();
    const std::shared_ptr<Closest> cl = e.get<Closest>();
    if (!p || !cl) {
        return;
    }
    const std::shared_ptr<Entity> prev = cl->target;
    // The nearest candidate, the first of equals in query order, is what a
    // stable sort by distance would put first; a scan finds it without a list.
    Entity* nearest = nullptr;
    if (Engine* const engine = this->engine()) {
        const double range2 = cl->min_radius * cl->min_radius;
        double best = 0;
        for (Entity* candidate : engine->ent_map().entities()) {
            bool all = true;
            for (std::size_t k = 0; all && k < cl->query.size(); ++k) {
                all = candidate->has(cl->query[k]);
            }
            if (!all) {
                continue;
            }
            const std::shared_ptr<Pos> cp = candidate->get<Pos>();
            if (!cp) {
                continue;
            }
            const double d2 = (cp->x - p->x) * (cp->x - p->x) + (cp->y - p->y) * (cp->y - p->y);
            if (d2 <= range2 && (nearest == nullptr || d2 < best)) {
                nearest = candidate;
                best = d2;
            }
        }
    }
    cl->target = nearest != nullptr ? nearest->shared_from_this() : nullptr;
    if (cl->onChange && cl->target != prev) {
        // A copy: the callback may set a new target.
        const std::shared_ptr<Entity> target = cl->target;
        cl->onChange(target);
    }
}

} // namespace ecs::systems
