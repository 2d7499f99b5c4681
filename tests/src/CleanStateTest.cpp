// The state every scenario test of the game starts from
// (tests/support/CleanState.h).

#include "tests/support/CleanState.h"

#include "src/ecs/Entity.h"

#include "morv/Error.h"
#include "morv/RNG.h"

#include "kit/Random.h"
#include "kit/System.h"
#include "kit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Checks that resetting the process state with a seed restores entity numbering and the random
// draws, and refuses while objects remain. `draws` takes two values from each random source so two
// resets with the same seed can be compared. Later tests also show that the reset replaces
// constant sources, clears program arguments, and throws while an entity or a headless backend is
// still alive.
std::vector<double> draws() {
    return {morv::RNG::rnd(), morv::RNG::rnd(), kit::Random::uniform(), kit::Random::uniform()};
}

class Seeded : public test::SeededState<7> {};

TEST_F(Seeded, StartsFromEntity1AndTheSeedsDraws) {
    EXPECT_EQ(ecs::Entity().ID, 1);
    const std::vector<double> first = draws();
    test::resetProcessState(7);
    EXPECT_EQ(ecs::Entity().ID, 1);
    EXPECT_EQ(draws(), first);
}

TEST(CleanState, PutsBackWhatATestChanged) {
    morv::RNG::rnd = [] { return 0.25; };
    kit::Random::setSource([] { return 0.25; });
    kit::System::setArguments({"skarnel", "--window-width=1000"});
    test::resetProcessState(7);
    const std::vector<double> seeded = draws();
    // The constant lambdas from before the reset must no longer answer.
    EXPECT_NE(seeded, (std::vector<double>{0.25, 0.25, 0.25, 0.25}));
    EXPECT_TRUE(kit::System::arguments().empty());
    test::resetProcessState(7);
    EXPECT_EQ(draws(), seeded);
}

TEST(CleanState, RefusesWhatAnEarlierTestLeftBehind) {
    {
        const auto left = std::make_shared<ecs::Entity>();
        // `left` still holds an entity here, so the reset must refuse with morv::Error.
        EXPECT_THROW(test::resetProcessState(), morv::Error);
    }
    {
        kit::headless::HeadlessBackend backend;
        EXPECT_THROW(test::resetProcessState(), std::logic_error);
    }
    // Both scopes have ended, so nothing is left and the reset succeeds.
    EXPECT_NO_THROW(test::resetProcessState());
}

} // namespace
