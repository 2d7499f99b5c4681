/*
 * Sets the emitter's interval range and draws the next wait from it at once.
 */
#include "src/ecs/components/ParticleEmitter.h"

#include "morv/RNG.h"

namespace ecs::components {

void ParticleEmitter::setIntervalRange(double from, double to) {
    interval.from = from;
    interval.to = to;
    interval_next = morv::RNG::rangef(from, to);
}

} // namespace ecs::components
