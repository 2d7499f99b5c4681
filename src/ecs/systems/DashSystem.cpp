#include "src/ecs/systems/DashSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Speed.h"
#include "src/shared/StepClock.h"

#include <memory>

namespace ecs::systems {

using components::Dash;
using components::Direction;
using components::Speed;

DashSystem::DashSystem() : UpdateSystem(classes<Direction, Speed, Dash>()) {}

void DashSystem::updateEntity(Entity& e, double dt) {
    const std::shared_ptr<Dash> d = e.get<Dash>();
    if (!d || !e.has<Direction>() || !e.has<Speed>()) {
        return;
    }
    // A time that is not a number ends the dash instead of holding it forever,
    // and a rounding leftover of its steps is no time left.
    if (!(d->time > StepClock::LEFTOVER)) {
        d->ran_out = true;
        d->cancel();
        e.remove({d});
        return;
    }
    if (d->dir) {
        d->dir->dx = d->x;
        d->dir->dy = d->y;
    }
    d->time -= dt;
}

} // namespace ecs::systems
