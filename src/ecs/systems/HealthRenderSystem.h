#pragma once

// HealthRenderSystem: while an entity's health bar shows, draws a frame in
// colour 1 just above its bounding box, one pixel wider on each side, and
// inside it a bar as long as the share of health left: colour 12 up to 35 %,
// 20 up to 65 %, 24 above.

#include "src/ecs/RenderSystem.h"

#include <cstdint>

namespace ecs::systems {

class HealthRenderSystem : public RenderSystem {
public:
    static constexpr std::int32_t FRAME_COLOR = 1;
    static constexpr std::int32_t LOW_COLOR = 12;
    static constexpr std::int32_t HALF_COLOR = 20;
    static constexpr std::int32_t HIGH_COLOR = 24;
    static constexpr double LOW = 0.35;
    static constexpr double HALF = 0.65;

    HealthRenderSystem();

    // The share of health left, 0 to 1: health beyond the maximum shows a full
    // bar, none or less an empty one, and so does a maximum of 0 or less.
    static double ratio(double current, double max);
    static std::int32_t barColor(double ratio);

    void renderEntity(Entity& e, morv::FrameBuffer& target) override;
};

} // namespace ecs::systems
