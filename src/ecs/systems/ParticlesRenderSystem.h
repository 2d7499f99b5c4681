#pragma once

// ParticlesRenderSystem: draws the level's particles once per frame in level
// coordinates, later ones over earlier ones: a single pixel up to size 1, a
// filled disc of the size's whole half as radius above it (nothing between 1
// and 2). The size runs from the particle's start size to its end size over
// its life. Every entity is a member; the members are not what it draws.

#include "src/ecs/RenderSystem.h"

#include "src/shared/ParticlesData.h"

#include <memory>

namespace ecs::systems {

class ParticlesRenderSystem : public RenderSystem {
public:
    explicit ParticlesRenderSystem(std::shared_ptr<ParticlesData> data);

    const std::shared_ptr<ParticlesData> data;

    // The size at the particle's age; one without a lifetime (0 or less) is
    // at its end at once.
    static double size(const Particle& p);

    void render(morv::FrameBuffer& target) override;
};

} // namespace ecs::systems
