#include "src/GameMain.h"

#include "src/Shop.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Play.h"
#include "src/entities/units/Dasher.h"
#include "tests/src/AttemptScript.h"
#include "tests/src/LevelFixture.h"

#include "morv/State.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using level_test::LevelFixture;
using morv::input::ControllerButton;

// Long frames: the replays run at the pace of frames, the hand-overs of seconds.
constexpr double STEP = 0.5;
constexpr int ATTEMPTS = 200;

class GameMainMemoryTest : public LevelFixture {
protected:
    // The console's update alone: nothing here depends on the pictures.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            console->update(STEP);
        }
    }

    // Console frames until the current screen is a T, at most `limit` of them.
    template <class T>
    std::shared_ptr<T> until(int limit = 40) {
        for (int i = 0; i < limit; ++i) {
            if (auto screen = std::dynamic_pointer_cast<T>(console->state())) {
                return screen;
            }
            step();
        }
        return std::dynamic_pointer_cast<T>(console->state());
    }
};

// Every screen and entity of one attempt that the game lets go of once the
// attempt is over; the unit itself lives on as a replay.
struct Left {
    std::weak_ptr<morv::State> level;
    std::weak_ptr<morv::State> shop;
    std::weak_ptr<morv::State> background;
    std::vector<std::weak_ptr<ecs::Entity>> entities;
};

TEST_F(GameMainMemoryTest, AttemptsThroughTheShopLeaveNothingButTheirReplays) {
    const size_t padListeners = pad().listeners.size();
    auto first = level("intro", std::make_shared<entities::units::Dasher>());
    console->setState(first);
    first.reset();
    const auto prev = std::dynamic_pointer_cast<GameMain>(console->state())->prev_recorded;

    std::vector<Left> left;
    for (int i = 0; i < ATTEMPTS; ++i) {
        const auto game = std::dynamic_pointer_cast<GameMain>(console->state());
        ASSERT_NE(game, nullptr) << "attempt " << i;
        ASSERT_EQ(game->prev_recorded, prev);
        EXPECT_EQ(pad().listeners.size(), padListeners + 1) << "attempt " << i;
        Left l{game, {}, {}, {}};
        // Up the path, a dash, then a fatal blow.
        level_test::hold(pad(), {ControllerButton::UP});
        step(2);
        level_test::hold(pad(), {ControllerButton::UP, ControllerButton::A});
        step();
        level_test::hold(pad(), {});
        const auto keep = [&l](const GameMain& of) {
            for (const auto& slot : of.ecs_engine->ent_map()) {
                l.entities.push_back(slot.entity->weak_from_this());
            }
        };
        keep(*game);
        game->player->add({std::make_shared<Damage>(1000)});
        step();
        ASSERT_TRUE(game->show_dead);
        keep(*game);

        const auto shop = until<Shop>();
        ASSERT_NE(shop, nullptr) << "attempt " << i;
        l.shop = shop;
        l.background = shop->game;
        keep(*shop->game);
        // The ram, for nothing.
        pad().press(ControllerButton::START);
        pad().release(ControllerButton::START);
        left.push_back(std::move(l));
        ASSERT_NE(until<GameMain>(), nullptr) << "attempt " << i;
    }

    // What still lives: the current level, the recorded attempts in it.
    const auto current = std::dynamic_pointer_cast<GameMain>(console->state());
    ASSERT_EQ(prev->size(), static_cast<size_t>(ATTEMPTS));
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_TRUE(left[i].level.expired()) << "level " << i;
        EXPECT_TRUE(left[i].shop.expired()) << "shop " << i;
        EXPECT_TRUE(left[i].background.expired()) << "background " << i;
        for (const auto& e : left[i].entities) {
            const auto alive = e.lock();
            if (!alive) {
                continue;
            }
            const bool replayed = std::find(prev->begin(), prev->end(), alive) != prev->end();
            const bool inCurrent = current->ecs_engine->ent_map().contains(alive->ID);
            EXPECT_TRUE(replayed || inCurrent) << alive->name() << " of attempt " << i;
        }
    }
    EXPECT_EQ(pad().listeners.size(), padListeners + 1);
    // Each replay keeps the two listeners of its own attempt (gold and death)
    // and a recording as long as its attempt, however often it was replayed.
    const auto listeners = [](const ecs::Entity& e) {
        size_t count = 0;
        for (const auto& [key, list] : e.add_listeners()) {
            count += list.size();
        }
        return count;
    };
    const auto fresh = std::make_shared<entities::units::Dasher>();
    // The first attempt was current from the start; every later one was
    // also played while the transition brought its level in.
    const size_t recorded = prev->back()->get<Play>()->data->size();
    for (size_t i = 0; i < prev->size(); ++i) {
        const auto& ghost = (*prev)[i];
        EXPECT_EQ(listeners(*ghost), listeners(*fresh) + 2);
        if (i > 0) {
            EXPECT_EQ(ghost->get<Play>()->data->size(), recorded) << "attempt " << i;
        }
    }
}

} // namespace
