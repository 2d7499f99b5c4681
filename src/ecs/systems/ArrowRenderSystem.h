#pragma once

// ArrowRenderSystem: draws each arrow as a line in colour 28 from its tail
// (position minus length times direction) up to, not including, its head.

#include "src/ecs/RenderSystem.h"

#include <cstdint>

namespace ecs::systems {

class ArrowRenderSystem : public RenderSystem {
public:
    static constexpr std::int32_t COLOR = 28;

    ArrowRenderSystem();

    void renderEntity(Entity& e, morv::FrameBuffer& target) override;
};

} // namespace ecs::systems
