#include "src/GameMain.h"

#include "src/Shop.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/entities/Gold.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/shared/Utils.h"
#include "tests/src/AttemptScript.h"
#include "tests/src/LevelFixture.h"

#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::units::Dasher;
using level_test::FRAME;
using level_test::LevelFixture;
using level_test::Spot;
using level_test::Step;
using morv::input::ControllerButton;

constexpr ControllerButton UP = ControllerButton::UP;
constexpr ControllerButton LEFT = ControllerButton::LEFT;
constexpr ControllerButton RIGTH = ControllerButton::RIGTH;
constexpr ControllerButton A = ControllerButton::A;

// Three attempts from the intro's spawn at (124, 604), each with a dash, all
// on the open ground below the first gate.
const std::vector<Step> NORTH{{30, {UP}}, {1, {UP, A}}, {25, {UP}}, {10, {LEFT}}};
const std::vector<Step> EAST{{20, {RIGTH}}, {1, {RIGTH, A}}, {15, {RIGTH}}, {20, {UP}}};
const std::vector<Step> WEST{{10, {UP}}, {25, {LEFT}}, {1, {LEFT, UP, A}}, {30, {}}};

class GameMainAttemptsTest : public LevelFixture {
protected:
    // One attempt on the intro: the script, then a blow the unit does not
    // survive. The path holds the frame of death too.
    struct Attempt {
        std::shared_ptr<GameMain> game;
        std::shared_ptr<entities::units::UnitEntity> unit;
        std::vector<Spot> path;
        bool dashed = false;
    };

    Attempt attempt(const std::vector<Step>& script,
                    const std::shared_ptr<GameMain::Attempts>& prev = nullptr) {
        Attempt a;
        a.unit = std::make_shared<Dasher>();
        a.game = level("intro", a.unit, prev);
        for (const Step& step : script) {
            std::vector<Spot> part = level_test::play(*a.game, pad(), *a.unit, {step}, FRAME);
            a.dashed = a.dashed || a.unit->has<Dash>();
            a.path.insert(a.path.end(), part.begin(), part.end());
        }
        a.unit->add({std::make_shared<Damage>(1000)});
        a.game->update(FRAME);
        a.path.emplace_back(posOf(*a.unit)->x, posOf(*a.unit)->y);
        level_test::hold(pad(), {});
        return a;
    }

    // Where `ghost` stands after each of `count` frames of `game`.
    static std::vector<Spot> followed(GameMain& game, const ecs::Entity& ghost, size_t count) {
        std::vector<Spot> path;
        for (size_t i = 0; i < count; ++i) {
            game.update(FRAME);
            path.emplace_back(posOf(ghost)->x, posOf(ghost)->y);
        }
        return path;
    }
};

TEST_F(GameMainAttemptsTest, AScriptedAttemptMovesDashesAndDies) {
    const Attempt a = attempt(NORTH);
    ASSERT_FALSE(a.path.empty());
    EXPECT_TRUE(a.dashed);
    EXPECT_LT(a.path.back().second, 604 - 50) << "it went north";
    EXPECT_LT(a.path.back().first, 124) << "then west";
    // The dash covers more ground in a frame than walking does.
    double longest = 0;
    for (size_t i = 1; i < a.path.size(); ++i) {
        longest = std::max(longest, a.path[i - 1].second - a.path[i].second);
    }
    EXPECT_GT(longest, 50 * FRAME * 2);

    // Dead: recorded once, blown up, out of the engine with its marker.
    EXPECT_TRUE(a.game->show_dead);
    ASSERT_EQ(a.game->prev_recorded->size(), 1u);
    EXPECT_EQ(a.game->prev_recorded->front(), a.unit);
    ASSERT_TRUE(a.unit->has<Play>());
    EXPECT_EQ(a.unit->get<Play>()->data, a.unit->get<Record>()->updates);
    EXPECT_EQ(a.unit->get<Play>()->data->size(), a.path.size());
    EXPECT_FALSE(a.game->ecs_engine->ent_map().contains(a.unit->ID));
    EXPECT_TRUE(
        a.game->ecs_engine->query<Pos>([](ecs::Entity& e) { return e.name() == "show_player"; })
            .empty());
    EXPECT_EQ(ofClass(*a.game, "entities.Explosion").size(), 1u);
    // The camera stays where the unit died.
    const double scroll = a.game->tilemapRenderSystem->scrollY();
    frames(*a.game, 30);
    EXPECT_EQ(a.game->tilemapRenderSystem->scrollY(), scroll);
    EXPECT_EQ(a.game->prev_recorded->size(), 1u);
}

TEST_F(GameMainAttemptsTest, TheNextLevelReplaysTheAttemptFrameByFrameBesideTheNewPlayer) {
    const Attempt first = attempt(NORTH);
    auto ram = std::make_shared<Dasher>();
    const auto next = level("intro", ram, first.game->prev_recorded);
    EXPECT_EQ(next->prev_recorded, first.game->prev_recorded);
    EXPECT_TRUE(next->ecs_engine->ent_map().contains(first.unit->ID));
    EXPECT_EQ(next->follow, ram);

    EXPECT_EQ(followed(*next, *first.unit, first.path.size()), first.path);
    // The new player stood still at the spawn meanwhile.
    EXPECT_EQ(posOf(*ram)->x, 124);
    EXPECT_EQ(posOf(*ram)->y, 604);
    // Its recording over, the replayed unit leaves.
    next->update(FRAME);
    EXPECT_FALSE(next->ecs_engine->ent_map().contains(first.unit->ID));
}

TEST_F(GameMainAttemptsTest, ThreeAttemptsReplayTogether) {
    const Attempt one = attempt(NORTH);
    const Attempt two = attempt(EAST, one.game->prev_recorded);
    const Attempt three = attempt(WEST, two.game->prev_recorded);
    const auto prev = three.game->prev_recorded;
    ASSERT_EQ(*prev, (GameMain::Attempts{one.unit, two.unit, three.unit}));

    // The shop's background level: no player, the camera on the last attempt.
    const auto game = level("intro", nullptr, prev);
    EXPECT_EQ(game->follow, three.unit);
    std::vector<std::vector<Spot>> paths(3);
    const std::vector<const Attempt*> attempts{&one, &two, &three};
    size_t longest = 0;
    for (const Attempt* a : attempts) {
        longest = std::max(longest, a->path.size());
    }
    for (size_t f = 0; f < longest; ++f) {
        game->update(FRAME);
        for (size_t i = 0; i < attempts.size(); ++i) {
            if (f < attempts[i]->path.size()) {
                paths[i].emplace_back(posOf(*attempts[i]->unit)->x, posOf(*attempts[i]->unit)->y);
            }
        }
    }
    for (size_t i = 0; i < attempts.size(); ++i) {
        EXPECT_EQ(paths[i], attempts[i]->path) << "attempt " << i + 1;
    }
    // The followed replay over, the camera stays where it left it.
    const double scroll = game->tilemapRenderSystem->scrollY();
    frames(*game, 2);
    EXPECT_EQ(game->follow, nullptr);
    EXPECT_EQ(game->tilemapRenderSystem->scrollY(), scroll);
}

// Whether every pixel of `drawn`, made on a picture of colour 0, is in `picture`.
template <class Draw>
bool shows(const morv::FrameBuffer& picture, Draw drawn) {
    morv::FrameBuffer alone(picture.width(), picture.height());
    alone.fill(0);
    drawn(alone);
    bool any = false;
    for (int32_t y = 0; y < picture.height(); ++y) {
        for (int32_t x = 0; x < picture.width(); ++x) {
            const int32_t want = alone.get(x, y);
            if (want != 0 && picture.get(x, y) != want) {
                return false;
            }
            any = any || want != 0;
        }
    }
    return any;
}

TEST_F(GameMainAttemptsTest, TheBannerShowsFromTheFrameOfDeath) {
    auto ram = std::make_shared<Dasher>();
    const auto game = level("intro", ram);
    const morv::Font& font = *console->defaultFont;
    const auto banner = [&font](morv::FrameBuffer& fb) {
        Utils::text_shadow(fb, font, u"** ПОГИБ! **", 128, 120, 0.5, 0.5);
    };
    morv::FrameBuffer fb(256, 240);
    frames(*game, 10);
    game->render(fb);
    EXPECT_FALSE(shows(fb, banner));

    ram->add({std::make_shared<Damage>(1000)});
    game->update(FRAME);
    game->render(fb);
    EXPECT_TRUE(shows(fb, banner));
    frames(*game, 60);
    game->render(fb);
    EXPECT_TRUE(shows(fb, banner));
}

TEST_F(GameMainAttemptsTest, TheShopTakesOverTwoSecondsAfterTheDeath) {
    auto ram = std::make_shared<Dasher>();
    const auto game = level("intro", ram);
    console->setState(game);
    consoleFrames(10);
    ram->add({std::make_shared<Damage>(1000)});
    consoleFrames(1);
    ASSERT_TRUE(game->show_dead);
    // The frame of death starts the two seconds on the level's timeline,
    // which compares its clock before adding the frame's time: 120 steps of
    // 1/60 s add up to a hair under two seconds, so the 122nd frame after the
    // death hands over.
    int after = 0;
    while (console->state() == game && after < 3 * 60) {
        consoleFrames(1);
        ++after;
    }
    EXPECT_EQ(after, 122);
    const auto transition = std::dynamic_pointer_cast<Transition>(console->state());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->from, game);
    const auto shop = std::dynamic_pointer_cast<Shop>(transition->to);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->go_next);
    // Behind the shop: the same map, no player, every attempt, no banner.
    EXPECT_EQ(shop->game->map_name, "intro");
    EXPECT_EQ(shop->game->player, nullptr);
    EXPECT_EQ(shop->game->prev_recorded, game->prev_recorded);
    EXPECT_EQ(*shop->game->prev_recorded, GameMain::Attempts{ram});
    EXPECT_FALSE(shop->game->show_dead);
    EXPECT_EQ(shop->game->follow, ram);

    // The iris closes over the level and opens on the shop: each half is a
    // span of 0.75 s that ends at the step that finds it run, its 46th.
    int irisFrames = 0;
    while (console->state() != shop && irisFrames < 3 * 60) {
        consoleFrames(1);
        ++irisFrames;
    }
    EXPECT_EQ(irisFrames, 2 * 46);
}

// Gold on its way when the player dies still reaches it and counts in the two
// seconds before the shop; once the shop's level has taken the unit over as a
// ghost, gold that reaches it counts no more.
TEST_F(GameMainAttemptsTest, GoldAfterTheDeathCountsUntilTheShopTakesOver) {
    auto ram = std::make_shared<Dasher>();
    const auto game = level("intro", ram);
    console->setState(game);
    consoleFrames(1);
    game->ecs_engine->addEntities({std::make_shared<entities::Gold>(10, ram.get())});
    ram->add({std::make_shared<Damage>(1000)});
    consoleFrames(1);
    ASSERT_TRUE(game->show_dead);
    ASSERT_EQ(data->money, 0);
    int after = 0;
    while (console->state() == game && after < 3 * 60) {
        consoleFrames(1);
        ++after;
    }
    EXPECT_TRUE(ofClass(*game, "entities.Gold").empty());
    EXPECT_EQ(data->money, 10);

    const auto transition = std::dynamic_pointer_cast<Transition>(console->state());
    ASSERT_NE(transition, nullptr);
    const auto shop = std::dynamic_pointer_cast<Shop>(transition->to);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->game->follow, ram);
    shop->game->ecs_engine->addEntities({std::make_shared<entities::Gold>(10, ram.get())});
    consoleFrames(4 * 60);
    EXPECT_TRUE(ofClass(*shop->game, "entities.Gold").empty());
    EXPECT_EQ(data->money, 10);
}

TEST_F(GameMainAttemptsTest, AFlyerThatDiedFiringDoesNotFireFromTheFirstFrameOfItsReplay) {
    auto flyer = std::make_shared<entities::units::Flyer>();
    const auto first = level("intro", flyer);
    level_test::play(*first, pad(), *flyer, {{40, {UP}}, {10, {UP, A}}}, FRAME);
    // Still holding the button as it dies.
    flyer->add({std::make_shared<Damage>(1000)});
    first->update(FRAME);
    level_test::hold(pad(), {});
    ASSERT_EQ(first->prev_recorded->size(), 1u);

    const auto next = level("intro", std::make_shared<Dasher>(), first->prev_recorded);
    int firstShot = -1;
    for (int f = 0; f < 55 && firstShot < 0; ++f) {
        next->update(FRAME);
        if (!ofClass(*next, "entities.FlyerProjectile").empty()) {
            firstShot = f;
        }
    }
    // It fires where the attempt fired, after 40 frames of flying.
    EXPECT_GE(firstShot, 40);
    EXPECT_LE(firstShot, 42);
}

} // namespace
