/*
 * In a step where the entity carries a Damage, the bar's timer is reset to SHOWN_AFTER_DAMAGE.
 * Otherwise the timer counts down by dt and stops at 0.
 */
#include "src/ecs/systems/HealthBarSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/HealthBar.h"

#include <memory>

namespace ecs::systems {

using components::Damage;
using components::HealthBar;

namespace {

// Seconds the bar stays after a hit.
constexpr double SHOWN_AFTER_DAMAGE = 3;

} // namespace

HealthBarSystem::HealthBarSystem() : UpdateSystem(classes<HealthBar>()) {}

void HealthBarSystem::updateEntity(Entity& e, double dt) {
    HealthBar* const bar = e.peek<HealthBar>();
    if (!bar) {
        return;
    }
    // A Damage that DamageSystem has already removed earlier in the same step is not seen here.
    if (e.has<Damage>()) {
        bar->time = SHOWN_AFTER_DAMAGE;
    } else if (bar->time > 0) {
        const double left = bar->time - dt;
        bar->time = left < 0 ? 0 : left;
    }
}

} // namespace ecs::systems
