/*
 * Tags a member with Death on any step its Health has changed since prev and now stands at 0 or
 * below.
 */
#include "src/ecs/systems/HealthSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/Health.h"

#include <memory>

namespace ecs::systems {

using components::Death;
using components::Health;

HealthSystem::HealthSystem() : UpdateSystem(classes<Health>()) {}

void HealthSystem::updateEntity(Entity& e, double) {
    const Health* const health = e.peek<Health>();
    // A member without Health is skipped, and an unchanged health never adds Death, even at 0.
    if (health && health->current != health->prev && health->current <= 0) {
        e.add({std::make_shared<Death>()});
    }
}

} // namespace ecs::systems
