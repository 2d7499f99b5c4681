// The soak's short run in the test suite (scripts/soak runs the hour): random
// play through several attempts, no error, and at the start of every attempt
// nothing alive of the screens before it but what its level holds.

#include "tests/support/Soak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Soak, AShortRunIsClean) {
    test::SoakOptions options;
    options.seed = 1;
    options.frames = 4000;
    const test::SoakResult result = test::runSoak(options);
    EXPECT_EQ(result.faults, std::vector<std::string>{});
    EXPECT_EQ(result.exitCode, 0);
    // A death and the attempts after it: what was left behind gets counted.
    EXPECT_GE(result.attempts.size(), 2u);
}

} // namespace
