/*
 * Builds a one-shot explosion at a copy of its source's Pos, or at a default Pos. An "explode"
 * Sound, a particle emitter and a Remove component are all added in the same call.
 */
#include "src/entities/Explosion.h"

#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"

#include <memory>
#include <numbers>

namespace entities {

namespace {

using namespace ecs::components;

constexpr const char* SOUND = "explode";
// A full circle of angles, so particles fly out in every direction.
constexpr RangeF ANGLE{0, 2 * std::numbers::pi};
constexpr RangeF SPEED{10, 100};
constexpr RangeI PARTICLES_PER_EMIT{10, 20};
// Every particle starts at size 1 and ends somewhere between 3 and 10.
constexpr RangeF SIZE_START{1, 1};
constexpr RangeF SIZE_END{3, 10};
constexpr RangeF TTL{0.1, 0.5};

} // namespace

Explosion::Explosion(const ecs::Entity& source) {
    const auto sourcePos = source.get<Pos>();
    auto pos = sourcePos ? sourcePos->clone() : std::make_shared<Pos>();

    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->angle = ANGLE;
    emitter->speed = SPEED;
    emitter->particles_per_emit = PARTICLES_PER_EMIT;
    emitter->size_start = SIZE_START;
    emitter->size_end = SIZE_END;
    emitter->ttl = TTL;

    // Remove is added together with everything else, so the entity is marked for removal as soon
    // as it exists.
    add({std::move(pos), std::make_shared<Sound>(SOUND), std::move(emitter),
         std::make_shared<Remove>()});
}

} // namespace entities
