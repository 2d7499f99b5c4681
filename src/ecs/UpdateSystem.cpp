/*
 * Runs an update system's pass, calling updateEntity with the step's dt for each member of a
 * snapshot taken before the first call.
 */
#include "src/ecs/UpdateSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"

#include <utility>

namespace ecs {

UpdateSystem::UpdateSystem(ComponentClasses needs) : System(Kind::UPDATE, std::move(needs)) {}

void UpdateSystem::updateEntity(Entity&, double) {}

void UpdateSystem::update(double dt) {
    const Snapshot members(ent_map());
    for (Entity& e : members) {
        updateEntity(e, dt);
    }
}

} // namespace ecs
