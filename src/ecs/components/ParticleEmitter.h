#pragma once

// ParticleEmitter: emits particles at the entity's Pos into the level's particle
// store. Built with defaults; factories set the fields they need afterwards.
// Every range is the emitter's own record.

#include "src/ecs/Component.h"
#include "src/ecs/components/Range.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ecs::components {

class ParticleEmitter : public ComponentOf<ParticleEmitter, "ecs.components.ParticleEmitter"> {
public:
    ParticleEmitter() = default;

    // Sets the interval's ends and draws the current wait from them; `time` stays.
    void setIntervalRange(double from, double to);

    RangeF angle{0, 0};
    RangeF speed{0, 0};
    // Emissions left; none means no limit.
    std::optional<std::int32_t> total_emits;
    RangeI particles_per_emit{1, 1};
    RangeF size_start{1, 1};
    RangeF size_end{1, 1};
    RangeF ttl{1, 2};
    RangeF interval{0.1, 0.1};
    double interval_next = 0.1;
    // Equal to interval_next at first, so the first pass emits.
    double time = 0.1;
    std::vector<std::int32_t> colors{29};
    RangeF radius{0, 0};
};

} // namespace ecs::components
