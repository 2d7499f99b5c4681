/*
 * Subtracts the Damage amount from the current Health, stopping at 0, after copying the old value
 * into prev. The Damage is then removed, so it is applied only once.
 */
#include "src/ecs/systems/DamageSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Health.h"

#include <memory>

namespace ecs::systems {

using components::Damage;
using components::Health;

DamageSystem::DamageSystem() : UpdateSystem(classes<Damage, Health>()) {}

void DamageSystem::updateEntity(Entity& e, double) {
    const Damage* const damage = e.peek<Damage>();
    Health* const health = e.peek<Health>();
    if (!damage || !health) {
        return;
    }
    health->prev = health->current;
    const double left = health->current - damage->amount;
    health->current = left < 0 ? 0 : left;
    e.remove_cls<Damage>();
}

} // namespace ecs::systems
