/*
 * For each entity still carrying Remove, strips the tag and then asks the engine, if any, to drop
 * the entity.
 */
#include "src/ecs/systems/RemoveSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Remove.h"

#include <memory>

namespace ecs::systems {

using components::Remove;

RemoveSystem::RemoveSystem() : UpdateSystem(classes<Remove>()) {}

void RemoveSystem::updateEntity(Entity& e, double) {
    if (!e.has<Remove>()) {
        return;
    }
    // Taken before the removal, so the entity is held for the rest of this call.
    const std::shared_ptr<Entity> self = e.shared_from_this();
    e.remove_cls<Remove>();
    if (Engine* const engine = this->engine()) {
        engine->removeEntities({self});
    }
}

} // namespace ecs::systems
