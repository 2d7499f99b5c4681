#include "src/ecs/components/Approach.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Hitbox.h"

#include "morv/RNG.h"
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace ecs::components;

// The clean state puts the default source back afterwards.
class ScriptedRandom : public test::CleanState {
protected:
    ScriptedRandom() {
        morv::RNG::rnd = [this] {
            ++draws;
            return next;
        };
    }

    double next = 0;
    int draws = 0;
};

using ApproachTest = ScriptedRandom;

// The aim point lies on a circle of the hit box's larger side round the hit
// box's centre, at the angle drawn once.
TEST_F(ApproachTest, AimsRoundTheTargetsHitBox) {
    auto target = std::make_shared<ecs::Entity>();
    target->add(
        {std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector<HitGroup>{}, 11, 15, 0, -8.5)});
    for (const double r : {0.0, 0.25, 0.6}) {
        next = r;
        draws = 0;
        const Approach approach(target, 10);
        const double angle = 2 * std::numbers::pi * r;
        EXPECT_EQ(draws, 1);
        EXPECT_NEAR(approach.shift.x, 15 * std::cos(angle), 1e-12) << r;
        EXPECT_NEAR(approach.shift.y, -8.5 + 15 * std::sin(angle), 1e-12) << r;
        EXPECT_NEAR(std::hypot(approach.shift.x, approach.shift.y + 8.5), 15, 1e-12) << r;
        EXPECT_EQ(approach.entity, target);
        EXPECT_EQ(approach.min_radius, 10);
    }
}

TEST_F(ApproachTest, TargetWithoutHitBoxIsAimedAtItself) {
    const Approach approach(std::make_shared<ecs::Entity>(), 10);
    EXPECT_EQ(approach.shift.x, 0);
    EXPECT_EQ(approach.shift.y, 0);
    EXPECT_EQ(draws, 0);
}

} // namespace
