/*
 * Draws every particle in the shared store onto the frame buffer on each render, sizing each by
 * interpolating linearly from its start size to its end size over its life.
 */
#include "src/ecs/systems/ParticlesRenderSystem.h"

#include "morv/FrameBuffer.h"
#include "morv/Paint.h"

#include <cstdint>
#include <utility>

namespace ecs::systems {

ParticlesRenderSystem::ParticlesRenderSystem(std::shared_ptr<ParticlesData> data)
    : RenderSystem({}), data(std::move(data)) {}

double ParticlesRenderSystem::size(const Particle& p) {
    // Example: time 1 of a ttl of 4, with start size 2 and end size 6, gives t 0.25 and size 3.
    const double t = p.ttl > 0 ? p.time / p.ttl : 1;
    return (p.size_end - p.size_start) * t + p.size_start;
}

void ParticlesRenderSystem::render(morv::FrameBuffer& target) {
    if (!data) {
        return;
    }
    for (const Particle& p : data->particles) {
        const double s = size(p);
        const std::int32_t x = target.round(p.pos.x);
        const std::int32_t y = target.round(p.pos.y);
        if (s <= 1) {
            target.seti(x, y, p.color);
        } else {
            // Size 3 rounds half of it to a radius of 2, drawn as a filled circle of that radius.
            const std::int32_t r = target.round(s * 0.5);
            morv::Paint::ellipsei(target, x, y, r, r, p.color, p.color);
        }
    }
}

} // namespace ecs::systems
