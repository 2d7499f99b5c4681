#include "src/ecs/systems/TimerSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Timer.h"

#include <memory>

namespace ecs::systems {

using components::Timer;

TimerSystem::TimerSystem() : UpdateSystem(classes<Timer>()) {}

void TimerSystem::updateEntity(Entity& e, double dt) {
    const std::shared_ptr<Timer> timer = e.get<Timer>();
    if (!timer) {
        return;
    }
    timer->time -= dt;
    if (timer->time <= 0) {
        // An empty function is skipped; the timer runs on all the same.
        if (timer->onComplete) {
            timer->onComplete();
        }
        timer->time = timer->interval + timer->time;
    }
}

} // namespace ecs::systems
