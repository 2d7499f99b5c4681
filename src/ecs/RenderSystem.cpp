/*
 * Runs a render system's pass, calling renderEntity with the frame buffer for each member of a
 * snapshot taken before the first call.
 */
#include "src/ecs/RenderSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"

#include <utility>

namespace ecs {

RenderSystem::RenderSystem(ComponentClasses needs) : System(Kind::RENDER, std::move(needs)) {}

void RenderSystem::renderEntity(Entity&, morv::FrameBuffer&) {}

void RenderSystem::render(morv::FrameBuffer& target) {
    const Snapshot members(ent_map());
    for (Entity& e : members) {
        renderEntity(e, target);
    }
}

} // namespace ecs
