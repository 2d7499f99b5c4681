#include "src/ecs/systems/ProximityTriggerSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"

#include <cmath>
#include <utility>

namespace ecs::systems {

using components::Pos;
using components::ProximityTrigger;

ProximityTriggerSystem::ProximityTriggerSystem() : UpdateSystem(classes<Pos, ProximityTrigger>()) {}

void ProximityTriggerSystem::updateEntity(Entity& e, double) {
    const ProximityTrigger* const pt = e.peek<ProximityTrigger>();
    const Pos* const p = e.peek<Pos>();
    Engine* const engine = this->engine();
    if (!pt || !p || !pt->callback || engine == nullptr) {
        return;
    }
    // Taken out while the callbacks run: a nested pass would start on a buffer
    // of its own instead of the one being walked.
    std::vector<std::shared_ptr<Entity>> near = std::move(near_);
    near.clear();
    // No outside code runs while the registered entities are filtered.
    for (Entity* candidate : engine->ent_map().entities()) {
        if (!candidate->has_all(pt->query)) {
            continue;
        }
        const Pos* const cp = candidate->peek<Pos>();
        if (cp && std::sqrt((cp->x - p->x) * (cp->x - p->x) + (cp->y - p->y) * (cp->y - p->y)) <=
                      pt->proximity) {
            near.push_back(candidate->shared_from_this());
        }
    }
    if (!near.empty()) {
        // Held through the callbacks, which may take it off the entity.
        const std::shared_ptr<ProximityTrigger> trigger = e.get<ProximityTrigger>();
        for (const std::shared_ptr<Entity>& other : near) {
            trigger->callback(*other);
        }
    }
    near.clear();
    near_ = std::move(near);
}

} // namespace ecs::systems
