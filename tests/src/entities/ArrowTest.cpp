#include "src/entities/Arrow.h"

#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/Archer.h"
#include "src/entities/Gate.h"
#include "src/entities/Knight.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Shooter.h"
#include "src/shared/ParticlesData.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"

#include "kit/Random.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Archer;
using entities::Arrow;
using entities::units::Dasher;
using entities::units::Shooter;
using morv::input::ControllerButton;
using small_level::bystander;
using small_level::health;
using small_level::ram;
using small_level::SmallLevel;

class ArrowTest : public test::SeededState<18> {};

// Archers that shoot in the first frame.
std::vector<std::shared_ptr<ecs::Entity>> archers(int n, double x, double y) {
    kit::Random::setSource([] { return 0.0; });
    std::vector<std::shared_ptr<ecs::Entity>> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(std::make_shared<Archer>(x, y));
    }
    kit::Random::setSource(nullptr);
    return out;
}

std::shared_ptr<ecs::Entity> at(double x, double y) {
    auto e = std::make_shared<ecs::Entity>();
    e->add({std::make_shared<Pos>(x, y)});
    return e;
}

// An arrow overlapping two PLAYER boxes in one frame hits both (it is
// removed only after the hit system has gone through every pair), and "hit1"
// plays once.
TEST_F(ArrowTest, HitsEveryPlayerBoxItOverlaps) {
    SmallLevel level;
    level.add(archers(1, 120, 100));
    auto player = level.player(std::make_shared<Dasher>(), 120, 150);
    auto other = level.add(bystander(120, 150));
    level.sounds();
    ASSERT_TRUE(level.runUntil([&] { return health(*player) < 25; }, 1));
    EXPECT_EQ(health(*player), 24);
    EXPECT_EQ(health(*other), 24);
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"hit1"});
    EXPECT_EQ(level.count("entities.Arrow"), 0u);
}

// Several arrows on one unit in one frame deal 1 in all and play "hit1" once.
TEST_F(ArrowTest, SeveralArrowsInOneFrameDealOne) {
    SmallLevel level;
    level.add(archers(3, 120, 100));
    auto player = level.player(std::make_shared<Dasher>(), 120, 150);
    level.frame();
    ASSERT_EQ(level.count("entities.Arrow"), 3u);
    level.sounds();
    ASSERT_TRUE(level.runUntil([&] { return health(*player) < 25; }, 1));
    EXPECT_EQ(health(*player), 24);
    EXPECT_EQ(level.sounds(), std::vector<std::string>{"hit1"});
    EXPECT_EQ(level.count("entities.Arrow"), 0u);
}

// A bullet is a box of the player's group: an arrow that meets it is spent on
// it with "hit1", and the bullet, which has no health to lose, flies on to
// hit the enemy behind.
TEST_F(ArrowTest, BulletMeetingAnArrowStopsItAndFliesOn) {
    SmallLevel level;
    level.player(std::make_shared<Shooter>(), 120, 200);
    // Down the bullet's line (it leaves at (123, 190), 2.5 px a frame up); the
    // two meet after 4 frames, at y 180.
    auto arrow = std::make_shared<Arrow>(*at(123, 190 - 10 - 4 * 100.0 / 60), *at(123, 300));
    auto enemy = level.enemy(123, 165, 10, 10, 50);
    level.frame();
    level.add({arrow});
    level.press(ControllerButton::A);
    level.sounds();
    ASSERT_EQ(level.count("entities.Bullet"), 1u);
    const auto bullet = level.all("entities.Bullet").front();
    ASSERT_TRUE(level.runUntil([&] { return arrow->engine() == nullptr; }, 0.1));
    EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pew", "hit1"}));
    EXPECT_EQ(bullet->engine(), &level.engine);
    ASSERT_TRUE(level.runUntil([&] { return bullet->engine() == nullptr; }, 0.3));
    EXPECT_EQ(health(*enemy), 45);
}

// An arrow has no tile-map collision and hits only PLAYER boxes: it flies
// over a wall, a closed gate and a knight to the unit behind them.
TEST_F(ArrowTest, FliesOverWallsGatesAndKnights) {
    SmallLevel level;
    for (std::int32_t col = 0; col < small_level::COLS; ++col) {
        level.tilemaps["collision"]->set(col, 10, 1);
    }
    auto gate = std::make_shared<entities::Gate>(14, 12);
    for (std::int32_t cell = 0; cell < 4; ++cell) {
        level.tilemaps["collision"]->set(14 + cell % 2, 12 + cell / 2, 1);
    }
    auto knight = std::make_shared<entities::Knight>(std::make_shared<Pos>(120, 76));
    level.add(archers(1, 120, 70));
    level.add({gate, knight});
    auto player = level.add(bystander(120, 145));
    ASSERT_TRUE(level.runUntil([&] { return health(*player) < 25; }, 1));
    EXPECT_EQ(health(*player), 24);
    EXPECT_EQ(health(*gate), 100);
    EXPECT_EQ(health(*knight), 50);
    EXPECT_EQ(gate->engine(), &level.engine);
}

// An arrow heads for where its target stood when it was shot and never turns:
// a unit that steps aside is missed, and the arrow ends after its range.
TEST_F(ArrowTest, FliesToWhereTheTargetStood) {
    SmallLevel level;
    level.add(archers(1, 120, 100));
    auto player = level.add(bystander(150, 140));
    level.frame();
    const auto arrows = level.all("entities.Arrow");
    ASSERT_EQ(arrows.size(), 1u);
    const auto arrow = arrows[0];
    player->get<Pos>()->x = 200;
    ASSERT_TRUE(level.runUntil([&] { return arrow->engine() == nullptr; }, 1));
    EXPECT_EQ(health(*player), 25);
    const auto pos = arrow->get<Pos>();
    // On the line through the old spot (30, 40 from the archer), 75 along it.
    EXPECT_NEAR((pos->x - 120) * 40 - (pos->y - 100) * 30, 0, 1e-9);
    EXPECT_GE(std::hypot(pos->x - 120, pos->y - 100), 75 - 1e-9);
    EXPECT_LT(std::hypot(pos->x - 120, pos->y - 100), 75 + 2);
}

// An arrow leaves a dotted line of motionless single pixels, colour 25 or 22,
// along its path; each vanishes within 0.3 to 1 second, after the arrow too.
TEST_F(ArrowTest, LeavesAFadingTrail) {
    SmallLevel level;
    auto shooter = archers(1, 120, 100);
    level.add(shooter);
    level.ghost(ram(120, 170));
    level.frame();
    level.engine.removeEntities(shooter);
    const auto arrow = level.all("entities.Arrow").at(0);
    level.run(0.3);
    const double head = arrow->get<Pos>()->y;
    ASSERT_GE(level.particles->particles.size(), 6u);
    for (const Particle& p : level.particles->particles) {
        EXPECT_TRUE(p.color == 25 || p.color == 22) << p.color;
        EXPECT_EQ(p.vel.x, 0);
        EXPECT_EQ(p.vel.y, 0);
        EXPECT_EQ(p.size_start, 1);
        EXPECT_EQ(p.size_end, 1);
        EXPECT_GE(p.ttl, 0.3);
        EXPECT_LE(p.ttl, 1);
        EXPECT_NEAR(p.pos.x, 120, 1e-9);
        EXPECT_GE(p.pos.y, 100);
        EXPECT_LE(p.pos.y, head);
    }
    ASSERT_TRUE(level.runUntil([&] { return arrow->engine() == nullptr; }, 1));
    EXPECT_FALSE(level.particles->particles.empty());
    level.run(1 + small_level::DT);
    EXPECT_TRUE(level.particles->particles.empty());
}

// Built on its own: from a copy of the source's position, heading along the
// unit vector toward the target. A target on the source's spot, or a heading
// that cannot be computed, makes it fly straight down.
TEST_F(ArrowTest, HeadsTowardItsTarget) {
    struct Case {
        double tx, ty;
        double dx, dy;
    };
    const Case cases[] = {
        {13, 24, 0.6, 0.8},
        {-90, 20, -1, 0},
        {10, 20, 0, 1},
        {std::nan(""), 20, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << ", " << c.ty);
        auto source = at(10, 20);
        const Arrow arrow(*source, *at(c.tx, c.ty));
        const auto pos = arrow.get<Pos>();
        EXPECT_NE(pos, source->get<Pos>());
        EXPECT_EQ(pos->x, 10);
        EXPECT_EQ(pos->y, 20);
        EXPECT_NEAR(arrow.get<Direction>()->dx, c.dx, 1e-12);
        EXPECT_NEAR(arrow.get<Direction>()->dy, c.dy, 1e-12);
    }
}

} // namespace
