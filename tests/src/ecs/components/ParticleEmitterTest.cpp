/*
 * Checks that setIntervalRange stores the range and draws the next wait from it, leaving the
 * elapsed time untouched.
 */
#include "src/ecs/components/ParticleEmitter.h"

#include "morv/RNG.h"
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

namespace {

using ecs::components::ParticleEmitter;

using ParticleEmitterTest = test::CleanState;

TEST_F(ParticleEmitterTest, SetIntervalRangeDrawsTheNextWaitAndKeepsTime) {
    morv::RNG::rnd = [] { return 0.5; };
    ParticleEmitter emitter;
    EXPECT_EQ(emitter.time, emitter.interval_next); // so the first pass emits
    emitter.time = 0.3;
    emitter.setIntervalRange(0.01, 0.05);
    EXPECT_EQ(emitter.interval.from, 0.01);
    EXPECT_EQ(emitter.interval.to, 0.05);
    // With the random source fixed at 0.5, the draw lands halfway through the range: 0.01 + 0.5 ×
    // 0.04 = 0.03.
    EXPECT_DOUBLE_EQ(emitter.interval_next, 0.03);
    EXPECT_EQ(emitter.time, 0.3);
}

} // namespace
