/*
 * Checks how DirectSpriteSystem turns an entity's Direction into its Sprite's name and mirror
 * flags, choosing between the two names DirectSprite holds. Each case runs one update on its own
 * engine and reads the Sprite back.
 */
#include "src/ecs/systems/DirectSpriteSystem.h"

#include "src/ecs/components/DirectSprite.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Sprite.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::DirectSpriteSystem;
using small_engine::install;
using small_engine::spawn;

// Any sideways part shows the horizontal sprite, mirrored when moving left;
// straight up or down the vertical one, upside down when moving down; standing
// still keeps the last choice.
TEST(DirectSpriteSystemTest, DirectionPicksSpriteAndFlip) {
    // One case: a direction, and the sprite name and both flips expected after one frame.
    struct Row {
        double dx, dy;
        std::string sprite;
        bool flipX, flipY;
    };
    const std::vector<Row> rows = {
        {1, 0, "hor", false, false},  {-1, 0, "hor", true, false}, {0, 1, "ver", false, true},
        {0, -1, "ver", false, false}, {-1, 1, "hor", true, false}, {1, -1, "hor", false, false},
        {0, 0, "start", true, true},
    };
    for (const Row& row : rows) {
        // A fresh engine and sprite per row keep one row's choice from carrying into the next.
        ecs::Engine engine;
        install<DirectSpriteSystem>(engine);
        auto sprite = std::make_shared<Sprite>("start");
        // Both flips start set, so rows expecting false show the system clears them, and the still
        // row shows it leaves them.
        sprite->flip = {true, true};
        spawn(engine, {sprite, std::make_shared<Direction>(row.dx, row.dy),
                       std::make_shared<DirectSprite>("hor", "ver")});
        engine.update(0.1);
        // Labels a failure with its direction, since all rows share one test.
        const std::string at = std::to_string(row.dx) + ", " + std::to_string(row.dy);
        EXPECT_EQ(sprite->sprite, row.sprite) << at;
        EXPECT_EQ(sprite->flip.x, row.flipX) << at;
        EXPECT_EQ(sprite->flip.y, row.flipY) << at;
    }
}

TEST(DirectSpriteSystemTest, StoppingKeepsTheLastChoice) {
    ecs::Engine engine;
    install<DirectSpriteSystem>(engine);
    auto sprite = std::make_shared<Sprite>("start");
    auto dir = std::make_shared<Direction>(0, 1);
    spawn(engine, {sprite, dir, std::make_shared<DirectSprite>("hor", "ver")});
    engine.update(0.1);
    // After a frame moving down gave "ver" flipped vertically, stopping must leave both unchanged.
    dir->dx = 0;
    dir->dy = 0;
    engine.update(0.1);
    EXPECT_EQ(sprite->sprite, "ver");
    EXPECT_TRUE(sprite->flip.y);
}

} // namespace
