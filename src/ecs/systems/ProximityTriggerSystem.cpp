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
    const std::shared_ptr<ProximityTrigger> pt = e.get<ProximityTrigger>();
    const std::shared_ptr<Pos> p = e.get<Pos>();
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
        bool all = true;
        for (std::size_t k = 0; all && k < pt->query.size(); ++k) {
            all = candidate->has(pt->query[k]);
        }
        if (!all) {
            continue;
        }
        const std::shared_ptr<Pos> cp = candidate->get<Pos>();
        if (cp && std::sqrt((cp->x - p->x) * (cp->x - p->x) + (cp->y - p->y) * (cp->y - p->y)) <=
                      pt->proximity) {
            near.push_back(candidate->shared_from_this());
        }
    }
    for (const std::shared_ptr<Entity>& other : near) {
        pt->callback(*other);
    }
    near.clear();
    near_ = std::move(near);
}

} // namespace ecs::systems
