#include "src/ecs/systems/TimerSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Timer.h"

#include <memory>

namespace ecs::systems {

using components::Timer;

TimerSystem::TimerSystem() : UpdateSystem(classes<Timer>()) {}

void TimerSystem::updateEntity(Entity& e, double dt) {
    Timer* const counting = e.peek<Timer>();
    if (!counting) {
        return;
    }
    counting->time -= dt;
    if (counting->time <= 0) {
        // Held through its callback, which may take it off the entity.
        const std::shared_ptr<Timer> timer = e.get<Timer>();
        // An empty function is skipped; the timer runs on all the same.
        if (timer->onComplete) {
            timer->onComplete();
        }
        timer->time = timer->interval + timer->time;
    }
}

} // namespace ecs::systems
