#include "src/ecs/systems/ClosestSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Pos.h"

#include <memory>
#include <utility>

namespace ecs::systems {

using components::Closest;
using components::Pos;

ClosestSystem::ClosestSystem() : UpdateSystem(classes<Pos, Closest>()) {}

void ClosestSystem::updateEntity(Entity& e, double) {
    const Pos* const p = e.peek<Pos>();
    Closest* const cl = e.peek<Closest>();
    if (!p || !cl) {
        return;
    }
    // Compared only: the entity it names is not reached through it.
    const Entity* const prev = cl->target.get();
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
            const Pos* const cp = candidate->peek<Pos>();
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
    // The old target is let go at the end, as a copy taken before would be.
    std::shared_ptr<Entity> old;
    if (cl->target.get() != nearest) {
        old = std::exchange(cl->target, nearest != nullptr ? nearest->shared_from_this() : nullptr);
    }
    if (cl->onChange && cl->target.get() != prev) {
        // Held through the callback, which may take it off the entity; the
        // target a copy, since the callback may set a new one.
        const std::shared_ptr<Closest> closest = e.get<Closest>();
        const std::shared_ptr<Entity> target = closest->target;
        closest->onChange(target);
    }
}

} // namespace ecs::systems
