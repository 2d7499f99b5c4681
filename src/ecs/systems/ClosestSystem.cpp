#include "src/ecs/systems/ClosestSystem.h"

#include "src/ecs/ChangeLog.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Pos.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace ecs::systems {

using components::Closest;
using components::Pos;

ClosestSystem::ClosestSystem() : UpdateSystem(classes<Pos, Closest>()) {}

std::span<Entity* const> ClosestSystem::Candidates::of(const ComponentClasses& query) {
    for (const List& list : lists_) {
        if (list.query == query) {
            return list.entities;
        }
    }
    List& list = lists_.emplace_back(List{query, {}});
    for (Entity* e : engine_.ent_map().entities()) {
        if (e->has_all(query)) {
            list.entities.push_back(e);
        }
    }
    return list.entities;
}

void ClosestSystem::Candidates::refresh(const ChangeLog& log) {
    touched_.assign(log.ids().begin(), log.ids().end());
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    for (const std::int32_t id : touched_) {
        Entity* const now = engine_.ent_map().find(id);
        for (List& list : lists_) {
            const auto at =
                std::lower_bound(list.entities.begin(), list.entities.end(), id,
                                 [](const Entity* e, std::int32_t v) { return e->ID < v; });
            const bool listed = at != list.entities.end() && (*at)->ID == id;
            const bool carried = now != nullptr && now->has_all(list.query);
            if (carried && !listed) {
                list.entities.insert(at, now);
            } else if (!carried && listed) {
                list.entities.erase(at);
            }
        }
    }
}

void ClosestSystem::update(double) {
    const Snapshot members(ent_map());
    ChangeLog log;
    std::optional<Candidates> candidates;
    for (Entity& e : members) {
        Engine* const engine = this->engine();
        if (engine == nullptr) {
            candidates.reset();
            choose(e, {});
        } else {
            if (!candidates || &candidates->engine() != engine) {
                candidates.emplace(*engine);
            }
            const Closest* const cl = e.peek<Closest>();
            choose(e, cl ? candidates->of(cl->query) : std::span<Entity* const>());
        }
        if (candidates && !log.ids().empty()) {
            candidates->refresh(log);
        }
        log.clear();
    }
}

void ClosestSystem::updateEntity(Entity& e, double) {
    Engine* const engine = this->engine();
    choose(e, engine ? engine->ent_map().entities() : std::span<Entity* const>());
}

void ClosestSystem::choose(Entity& e, std::span<Entity* const> candidates) {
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
    const double range2 = cl->min_radius * cl->min_radius;
    double best = 0;
    for (Entity* candidate : candidates) {
        if (!candidate->has_all(cl->query)) {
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
