/*
 * Ages the shared particle store and feeds it from emitters. update compacts the store in place,
 * moving and ageing each survivor, then runs the per-member step. updateEntity gathers an
 * emitter's wait. When the wait is due, it draws random particles around the entity's Pos, appends
 * them to the store and draws the next wait. turn_ keeps the last angle's cosine and sine across
 * emitters and steps.
 */
#include "src/ecs/systems/ParticlesUpdateSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"

#include "morv/RNG.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ecs::systems {

using components::ParticleEmitter;
using components::Pos;

ParticlesUpdateSystem::ParticlesUpdateSystem(std::shared_ptr<ParticlesData> data)
    : UpdateSystem(classes<Pos, ParticleEmitter>()), data(std::move(data)) {}

void ParticlesUpdateSystem::update(double dt) {
    if (data) {
        auto& particles = data->particles;
        // kept is the next write slot. Survivors slide down over dropped ones in one pass, keeping
        // their order.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            Particle& p = particles[i];
            // Negated so that a particle with a NaN age or lifetime ends too.
            if (!(p.time < p.ttl)) {
                continue;
            }
            // A particle that reaches its ttl during this step is still kept and drawn once more,
            // then dropped on the next update.
            p.pos.x += p.vel.x * dt;
            p.pos.y += p.vel.y * dt;
            p.time += dt;
            if (kept != i) {
                particles[kept] = std::move(p);
            }
            ++kept;
        }
        // Drops the tail left behind by the compaction.
        particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(kept), particles.end());
    }
    // Emissions happen after the ageing loop, so a new particle does not move in the step it is
    // born.
    UpdateSystem::update(dt);
}

void ParticlesUpdateSystem::updateEntity(Entity& e, double dt) {
    ParticleEmitter* const waiting = e.peek<ParticleEmitter>();
    const Pos* const pos = e.peek<Pos>();
    if (!waiting || !pos) {
        return;
    }
    // An emitter whose count is spent is taken off the entity. Without a total_emits it keeps
    // emitting.
    if (waiting->total_emits && *waiting->total_emits <= 0) {
        e.remove_cls<ParticleEmitter>();
        return;
    }
    // While waiting, only the time grows. The step that emits does not add its dt.
    if (waiting->time < waiting->interval_next) {
        waiting->time += dt;
        return;
    }
    // Shared: the particles name their emitter.
    const std::shared_ptr<ParticleEmitter> emitter = e.get<ParticleEmitter>();

    const std::int32_t n =
        morv::RNG::rangei(emitter->particles_per_emit.from, emitter->particles_per_emit.to);
    const double distance = morv::RNG::rangef(emitter->radius.from, emitter->radius.to);
    const double x = pos->x;
    const double y = pos->y;
    for (std::int32_t i = 0; i < n; ++i) {
        Particle p;
        const double speed = morv::RNG::rangef(emitter->speed.from, emitter->speed.to);
        const double angle = morv::RNG::rangef(emitter->angle.from, emitter->angle.to);
        // Trails throw every particle at one angle: its turn is worked out once.
        if (!(angle == turn_.angle)) {
            // The first particle always fills the cache, because the initial NaN angle never
            // equals a drawn one.
            turn_ = {angle, std::cos(angle), std::sin(angle)};
        }
        const double cos = turn_.cos;
        const double sin = turn_.sin;
        p.vel = {cos * speed, sin * speed};
        p.ttl = morv::RNG::rangef(emitter->ttl.from, emitter->ttl.to);
        p.pos = {x + cos * distance, y + sin * distance};
        const std::int32_t* color = morv::RNG::oneof(emitter->colors);
        // When oneof yields no colour, the particle gets colour 0.
        p.color = color ? *color : 0;
        p.size_start = morv::RNG::rangef(emitter->size_start.from, emitter->size_start.to);
        p.size_end = morv::RNG::rangef(emitter->size_end.from, emitter->size_end.to);
        p.emitter = emitter;
        // Without a store the draws are still made, so the random sequence advances the same, but
        // the particles are not kept.
        if (data) {
            data->particles.push_back(std::move(p));
        }
    }
    emitter->interval_next = morv::RNG::rangef(emitter->interval.from, emitter->interval.to);
    // The newly drawn wait is taken off the gathered time. For example, time 0.6 with a new wait
    // of 0.4 leaves 0.2, which is then compared with 0.4.
    emitter->time -= emitter->interval_next;
    if (emitter->total_emits) {
        // Counts one emission. Once the count reaches 0, the check above takes the emitter off on
        // a later step.
        --*emitter->total_emits;
    }
}

} // namespace ecs::systems
