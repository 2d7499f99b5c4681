/*
 * Renders one line into the render pass's frame buffer for each entity holding Arrow, Pos and
 * Direction.
 */
#include "src/ecs/systems/ArrowRenderSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"

#include "morv/FrameBuffer.h"
#include "morv/Paint.h"

namespace ecs::systems {

using components::Arrow;
using components::Direction;
using components::Pos;

ArrowRenderSystem::ArrowRenderSystem() : RenderSystem(classes<Arrow, Pos, Direction>()) {}

void ArrowRenderSystem::renderEntity(Entity& e, morv::FrameBuffer& target) {
    const Arrow* const arrow = e.peek<Arrow>();
    const Pos* const pos = e.peek<Pos>();
    const Direction* const dir = e.peek<Direction>();
    if (!arrow || !pos || !dir) {
        return;
    }
    // The frame buffer rounds both ends; e.g. pos (10,10), dir (1,0) and length 4 give a line from
    // (6,10) toward (10,10).
    morv::Paint::linei(target, target.round(pos->x - dir->dx * arrow->length),
                       target.round(pos->y - dir->dy * arrow->length), target.round(pos->x),
                       target.round(pos->y), COLOR);
}

} // namespace ecs::systems
