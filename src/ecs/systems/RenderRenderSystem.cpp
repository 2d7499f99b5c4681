/*
 * Hands each entity's Render function the frame buffer as it stands, scroll included; the function
 * does all the drawing itself.
 */
#include "src/ecs/systems/RenderRenderSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Render.h"

namespace ecs::systems {

using components::Render;

RenderRenderSystem::RenderRenderSystem() : RenderSystem(classes<Render>()) {}

void RenderRenderSystem::renderEntity(Entity& e, morv::FrameBuffer& target) {
    const auto render = e.get<Render>();
    if (render && render->fn) {
        render->fn(target);
    }
}

} // namespace ecs::systems
