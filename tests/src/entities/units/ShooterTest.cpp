#include "src/entities/units/Shooter.h"

#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Update.h"
#include "src/entities/Bullet.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Bullet;
using entities::units::Shooter;
using morv::input::ControllerButton;

class ShooterTest : public ::testing::Test {
protected:
    std::vector<std::shared_ptr<Bullet>> bullets() const { return level.registered<Bullet>(); }
    // The bullets the shooter's recording keeps with the frame just ended.
    std::vector<std::shared_ptr<ecs::Entity>> queued() const {
        std::vector<std::shared_ptr<ecs::Entity>> shots;
        const auto record = shooter->get<Record>();
        if (record->updates->empty() || !record->updates->back()) {
            return shots;
        }
        for (const Update& u : *record->updates->back()) {
            if (const auto* spawn = u.as<Update::SpawnArgs>()) {
                shots.push_back(spawn->entity);
            }
        }
        return shots;
    }

    scenario::ScenarioEngine level;
    std::shared_ptr<Shooter> shooter = level.player(std::make_shared<Shooter>(), 100, 200);
};

// One shot per press: a second press without a release in between fires
// nothing, holding fires nothing more, a release arms again.
TEST_F(ShooterTest, OneShotPerPress) {
    level.frame();
    level.press(ControllerButton::A);
    EXPECT_EQ(bullets().size(), 1u);
    level.frames(3);
    level.press(ControllerButton::A); // down again without an up
    level.frames(3);
    EXPECT_EQ(bullets().size(), 1u);
    level.release(ControllerButton::A);
    EXPECT_EQ(bullets().size(), 1u);
    level.press(ControllerButton::A);
    EXPECT_EQ(bullets().size(), 2u);
}

// The bullet starts at (x + 3, y - 10) of the shooter as it stands at the
// press, flies 150 pixels per second straight up with its "pew" (played in
// the next frame), and leaves in the step in which it has covered 50 pixels.
TEST_F(ShooterTest, BulletFliesUpAndEndsAtItsRange) {
    level.hold(ControllerButton::RIGTH);
    level.frames(6); // 40 px/s for 0.1 s
    const auto at = shooter->get<Pos>();
    ASSERT_NEAR(at->x, 104, 1e-9);
    level.center();
    level.frame();
    level.press(ControllerButton::A);
    ASSERT_EQ(bullets().size(), 1u);
    const std::shared_ptr<Bullet> bullet = bullets().front();
    const auto pos = bullet->get<Pos>();
    EXPECT_EQ(pos->x, at->x + 3);
    EXPECT_EQ(pos->y, at->y - 10);
    EXPECT_EQ(bullet->get<Sound>()->soundName, "pew");
    level.sounds();

    const double startY = pos->y;
    double flown = 0;
    // 15, 30, 37.5, 45 px, then the range of 50 is reached within the frame.
    const std::vector<double> steps = {0.1, 0.1, 0.05, 0.05, 0.1};
    for (const double dt : steps) {
        const bool first = flown == 0;
        level.frame(dt);
        flown = std::min(flown + 150 * dt, 50.0);
        EXPECT_NEAR(pos->y, startY - flown, 1e-9);
        EXPECT_EQ(pos->x, at->x + 3);
        if (flown < 50) {
            // Drawn as one white pixel where it is.
            EXPECT_EQ(level.picture.get(static_cast<int>(pos->x), static_cast<int>(pos->y)), 29);
            EXPECT_EQ(bullets().size(), 1u) << "after " << flown << " px";
        }
        EXPECT_EQ(level.sounds(),
                  first ? std::vector<std::string>{"pew"} : std::vector<std::string>{});
    }
    EXPECT_TRUE(bullets().empty());
    EXPECT_NEAR(bullet->get<Distance>()->traveled, 50, 1e-9);
}

// Every shot is made twice: the bullet on the screen, and a second one, at the
// same place with its own sound, kept only in the recording (with the frame
// before the shot's first flight), never registered while the attempt is
// played.
TEST_F(ShooterTest, EveryShotIsKeptForTheReplay) {
    level.frame();
    level.press(ControllerButton::A);
    ASSERT_EQ(bullets().size(), 1u);
    ASSERT_EQ(queued().size(), 1u);
    const auto shown = bullets().front();
    const auto kept = std::dynamic_pointer_cast<Bullet>(queued().front());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, shown);
    EXPECT_NE(kept->get<Pos>(), shown->get<Pos>());
    EXPECT_EQ(kept->get<Pos>()->x, shown->get<Pos>()->x);
    EXPECT_EQ(kept->get<Pos>()->y, shown->get<Pos>()->y);
    EXPECT_EQ(kept->get<Sound>()->soundName, "pew");
    EXPECT_EQ(kept->engine(), nullptr);

    level.release(ControllerButton::A);
    level.press(ControllerButton::A);
    EXPECT_EQ(queued().size(), 2u);
    EXPECT_NE(queued()[0], queued()[1]);
}

// Outside a level's usual set-up: without a recording the shot is only shown;
// without a position there is nothing to fire from, and the press is not spent.
TEST(ShooterAlone, WithoutRecordOrPos) {
    scenario::ScenarioEngine level;
    auto plain = level.add(std::make_shared<Shooter>());
    level.frame();
    level.press(ControllerButton::A);
    EXPECT_TRUE(level.registered<Bullet>().empty());
    EXPECT_TRUE(plain->can_shoot);

    plain->add({std::make_shared<Pos>(10, 20)});
    level.press(ControllerButton::A);
    ASSERT_EQ(level.registered<Bullet>().size(), 1u);
    EXPECT_FALSE(plain->can_shoot);
}

} // namespace
