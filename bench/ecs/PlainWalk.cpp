/*
 * Calls the system's virtual updateEntity on each entity in order with dt.
 */
#include "bench/ecs/PlainWalk.h"

namespace bench {

void walkPlain(ecs::UpdateSystem& system, const std::vector<ecs::Entity*>& entities, double dt) {
    for (ecs::Entity* e : entities) {
        system.updateEntity(*e, dt);
    }
}

} // namespace bench
