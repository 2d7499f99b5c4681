#include "src/ecs/systems/CooldownSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Cooldown.h"
#include "src/shared/StepClock.h"

#include <memory>

namespace ecs::systems {

using components::Cooldown;

CooldownSystem::CooldownSystem() : UpdateSystem(classes<Cooldown>()) {}

void CooldownSystem::updateEntity(Entity& e, double dt) {
    Cooldown* const cooldown = e.peek<Cooldown>();
    if (!cooldown || !(cooldown->time > 0)) {
        return;
    }
    // A rounding leftover of the steps is no time left: the tank fires in
    // the step its reload time is up.
    const double left = cooldown->time - dt;
    cooldown->time = left < StepClock::LEFTOVER ? 0 : left;
}

} // namespace ecs::systems
