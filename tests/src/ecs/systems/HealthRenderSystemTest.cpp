#include "src/ecs/systems/HealthRenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Pos.h"

#include "morv/FrameBuffer.h"

#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace ecs::components;
using ecs::systems::HealthRenderSystem;

// A knight's box, 13 wide, its top-left corner at (2, 14) in the level, (2, 4)
// on screen.
std::string draw(double current, double max, double time = 3, double width = 13) {
    ecs::Engine engine;
    engine.addSystems({std::make_shared<HealthRenderSystem>()});
    auto knight = std::make_shared<ecs::Entity>();
    auto bar = std::make_shared<HealthBar>();
    bar->time = time;
    knight->add({std::make_shared<BoundingBox>(-6.5, -10, width, 20),
                 std::make_shared<Health>(max, current), bar, std::make_shared<Pos>(8.5, 24)});
    engine.addEntities({knight});
    morv::FrameBuffer fb(17, 6);
    fb.scrollY = -10;
    engine.render(fb);
    return test::picture(fb);
}

// The frame lies on the box's top row and reaches one pixel past each side;
// the bar fills its inside from the left.
TEST(HealthRenderSystem, KnightAtHalfHealth) {
    EXPECT_EQ(draw(50, 100), test::grid({
                                 ".................",
                                 ".111111111111111.",
                                 ".1kkkkkk.......1.",
                                 ".1kkkkkk.......1.",
                                 ".111111111111111.",
                                 ".................",
                             }));
}

// The bar's row inside the frame: columns 2 to 14.
std::string barRow(const std::string& picture) {
    return picture.substr(2 * 18 + 2, 13);
}

// Colours 12, 20 and 24 with inclusive thresholds at 35 % and 65 %; the width
// is the share of the box, truncated. A maximum of 0 or less, or health
// beyond either end, keeps the bar within its frame.
TEST(HealthRenderSystem, BarColourAndWidthByShareOfHealth) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double current;
        double max;
        const char* bar;
    } table[] = {
        {100, 100, "ooooooooooooo"}, {65, 100, "kkkkkkkk....."},  {66, 100, "oooooooo....."},
        {35, 100, "cccc........."},  {36, 100, "kkkk........."},  {10, 100, "c............"},
        {0, 100, "............."},   {-20, 100, "............."}, {150, 100, "ooooooooooooo"},
        {5, 0, "............."},     {0, 0, "............."},     {5, -10, "............."},
        {inf, 100, "ooooooooooooo"}, {nan, 100, "............."}, {5, nan, "............."},
    };
    for (const auto& row : table) {
        const std::string picture = draw(row.current, row.max);
        EXPECT_EQ(barRow(picture), row.bar) << row.current << " / " << row.max;
        // The frame is always there.
        EXPECT_EQ(picture.substr(18, 17), ".111111111111111.") << row.current << " / " << row.max;
    }
}

TEST(HealthRenderSystem, ShareAndColour) {
    EXPECT_EQ(HealthRenderSystem::ratio(50, 100), 0.5);
    EXPECT_EQ(HealthRenderSystem::ratio(5, 0), 0);
    EXPECT_EQ(HealthRenderSystem::barColor(0.35), 12);
    EXPECT_EQ(HealthRenderSystem::barColor(0.65), 20);
    EXPECT_EQ(HealthRenderSystem::barColor(0.66), 24);
}

// Nothing shows while the bar's time is not above 0, also at full health.
TEST(HealthRenderSystem, HiddenUnlessTimeAboveZero) {
    for (const double time : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        std::string picture = draw(50, 100, time);
        std::erase(picture, '\n');
        EXPECT_EQ(picture, std::string(6 * 17, '.')) << time;
    }
    EXPECT_EQ(barRow(draw(100, 100, 0.01)), "ooooooooooooo");
}

} // namespace
