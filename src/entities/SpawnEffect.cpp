/*
 * Builds a one-burst spawn effect at a source's position: a particle emitter limited to one emit,
 * a "spawn" Sound and a Remove, all added together. When the source has a BoundingBox, the
 * emitter's radius is taken from that box's sides.
 */
#include "src/entities/SpawnEffect.h"

#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"

#include <algorithm>
#include <memory>
#include <numbers>

namespace entities {

namespace {

using namespace ecs::components;

constexpr const char* SOUND = "spawn";
constexpr RangeI PARTICLES_PER_EMIT{5, 10};
constexpr RangeF SIZE_START{20, 10};
constexpr RangeF SIZE_END{1, 1};
constexpr RangeF ANGLE{0, 2 * std::numbers::pi};
constexpr RangeF SPEED{0, 50};
constexpr RangeF TTL{0.5, 1};
// The emitter fires a single burst of 5 to 10 particles.
constexpr std::int32_t TOTAL_EMITS = 1;
// Violet, cyan and pink.
const std::vector<std::int32_t> COLORS{4, 11, 23};

} // namespace

SpawnEffect::SpawnEffect(const ecs::Entity& source) {
    // This takes the source's Pos object itself, not a copy, so the effect shares that Pos with
    // its source.
    auto pos = source.get<Pos>();
    if (!pos) {
        pos = std::make_shared<Pos>();
    }

    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->particles_per_emit = PARTICLES_PER_EMIT;
    emitter->size_start = SIZE_START;
    emitter->size_end = SIZE_END;
    emitter->colors = COLORS;
    emitter->angle = ANGLE;
    emitter->speed = SPEED;
    emitter->ttl = TTL;
    emitter->total_emits = TOTAL_EMITS;
    if (const auto box = source.get<BoundingBox>()) {
        // The radius runs from the box's smaller side to its larger. Example: a knight's 13 by 20
        // box gives 13 to 20.
        emitter->radius = {std::min(box->width, box->height), std::max(box->width, box->height)};
    }

    // Remove is present from the start, so the effect is marked for removal as soon as it is
    // added.
    add({std::move(pos), std::move(emitter), std::make_shared<Sound>(SOUND),
         std::make_shared<Remove>()});
}

} // namespace entities
