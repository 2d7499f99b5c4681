#pragma once

// RenderRenderSystem: calls the drawing function of each entity that has one,
// with the frame buffer, in level coordinates.

#include "src/ecs/RenderSystem.h"

namespace ecs::systems {

class RenderRenderSystem : public RenderSystem {
public:
    RenderRenderSystem();

    // A Render without a function draws nothing.
    void renderEntity(Entity& e, morv::FrameBuffer& target) override;
};

} // namespace ecs::systems
