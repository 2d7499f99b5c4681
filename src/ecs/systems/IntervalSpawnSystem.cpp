#include "src/ecs/systems/IntervalSpawnSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/shared/StepClock.h"

#include <memory>
#include <vector>

namespace ecs::systems {

IntervalSpawnSystem::IntervalSpawnSystem() : UpdateSystem(classes<IntervalSpawn>()) {}

void IntervalSpawnSystem::updateEntity(Entity& e, double dt) {
    IntervalSpawn* const counting = e.peek<IntervalSpawn>();
    if (!counting) {
        return;
    }
    // Steps that add up to the interval but for a rounding leftover have
    // reached it.
    if (!(counting->time >= counting->interval - StepClock::LEFTOVER)) {
        counting->time += dt;
        return;
    }
    // Held through the spawner, which may take it off the entity.
    const std::shared_ptr<IntervalSpawn> spawn = e.get<IntervalSpawn>();
    // An empty function spawns nothing; the interval restarts all the same.
    if (spawn->fn) {
        const std::vector<std::shared_ptr<Entity>> batch = spawn->fn();
        if (Engine* const engine = this->engine()) {
            engine->addEntities(batch);
        }
    }
    spawn->time -= spawn->interval;
}

} // namespace ecs::systems
