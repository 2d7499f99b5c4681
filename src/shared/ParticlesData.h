#pragma once

// ParticlesData: a level's particle store. The particle update system appends,
// moves and expires the records; the particle render system draws them, later
// records over earlier ones. Records are kept in emission order; expired ones
// are dropped in one sweep that keeps the order of the rest.

#include <cstdint>
#include <memory>
#include <vector>

namespace ecs::components {
class ParticleEmitter;
}

struct Particle {
    struct Vec2 {
        double x = 0;
        double y = 0;
    };

    // Seconds lived; 0 when emitted.
    double time = 0;
    std::int32_t color = 0;
    // Size in pixels when emitted and at the end of its life.
    double size_start = 1;
    double size_end = 1;
    // Pixels per second.
    Vec2 vel;
    // Lifetime in seconds.
    double ttl = 0;
    // Level pixels.
    Vec2 pos;
    // The emitter that made it; nothing reads it, and it does not keep the
    // emitter alive.
    std::weak_ptr<const ecs::components::ParticleEmitter> emitter;
};

class ParticlesData {
public:
    std::vector<Particle> particles;
};
