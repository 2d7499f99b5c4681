#include "src/GameMain.h"

#include "src/LevelSuccess.h"
#include "src/TheEnd.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/Gold.h"
#include "src/entities/units/Dasher.h"
#include "src/shared/GameData.h"
#include "tests/src/AttemptScript.h"
#include "tests/src/LevelFixture.h"
#include "tests/support/TiledMapFixture.h"

#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ecs::components;
using entities::units::Dasher;
using level_test::FRAME;
using level_test::LevelFixture;
using morv::input::ControllerButton;

// On each map's path below the exit band (y 0 to 40 across the map). On
// "battle" the band reaches down to the row of walls and gates: all of the
// open ground above them is exit.
struct Approach {
    std::string map;
    double x;
    double y;
};
const Approach INTRO{"intro", 56, 60};
const Approach BATTLE{"battle", 64, 30};
// The lowest a ram stands with its hit box (7 pixels, its top 7.5 above its
// position) meeting the band.
constexpr double IN_BAND = 40 + 7.5;

class GameMainEndTest : public LevelFixture {
protected:
    GameMainEndTest() : LevelFixture(withEndMaps()) {}

    // The cartridge, with two maps whose exit covers the spawn: one without
    // properties, one whose properties do not name "next".
    static std::shared_ptr<morv::Rom> withEndMaps() {
        const auto rom = level_test::cartridge();
        auto blocks = std::make_shared<morv::DataMap>(*rom->data);
        const std::vector<std::string> objects{test::tiled::object("Spawn", 4, 4, 8, 8),
                                               test::tiled::object("End", 0, 0, 16, 16)};
        const std::string bare = test::tiled::withObjects(objects);
        const std::string other = test::tiled::withObjects(
            objects, R"("properties": [{"name": "music", "type": "string", "value": "x"}])");
        (*blocks)["bare.tmj"] = std::make_shared<morv::tools::Bytes>(bare.begin(), bare.end());
        (*blocks)["other.tmj"] = std::make_shared<morv::tools::Bytes>(other.begin(), other.end());
        return std::make_shared<morv::Rom>(rom->palette,
                                           morv::RomContent{.audio = rom->audio,
                                                            .data = blocks,
                                                            .fonts = rom->fonts,
                                                            .sprites = rom->sprites,
                                                            .tilemaps = rom->tilemaps,
                                                            .tilesets = rom->tilesets});
    }

    // The current level, its ram placed at the approach.
    std::shared_ptr<GameMain> current(const Approach& at, const std::shared_ptr<Dasher>& ram,
                                      std::shared_ptr<GameMain::Attempts> prev = nullptr) {
        const auto game = level(at.map, ram, std::move(prev));
        posOf(*ram)->x = at.x;
        posOf(*ram)->y = at.y;
        console->setState(game);
        return game;
    }

    // Console frames with UP held, until the screen changes or a second has passed.
    void walkUp() {
        const auto before = console->state();
        level_test::hold(pad(), {ControllerButton::UP});
        for (int i = 0; i < 60 && console->state() == before; ++i) {
            consoleFrames(1);
        }
        level_test::hold(pad(), {});
    }
};

TEST_F(GameMainEndTest, TheIntrosTopStripOpensTheMissionCompleteScreenOverTheLevel) {
    auto ram = std::make_shared<Dasher>();
    const auto game = current(INTRO, ram);
    walkUp();
    const auto success = std::dynamic_pointer_cast<LevelSuccess>(console->state());
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->game, game);
    EXPECT_FALSE(ram->has<Controller>());
    EXPECT_LE(posOf(*ram)->y, IN_BAND);
    EXPECT_GT(posOf(*ram)->y, IN_BAND - 2) << "ended as soon as it met the band";
    // Not recorded yet: that is the screen's to do when the player goes on.
    EXPECT_TRUE(game->prev_recorded->empty());
    EXPECT_FALSE(game->show_dead);
    // The finished level is no longer updated.
    const double y = posOf(*ram)->y;
    consoleFrames(30);
    EXPECT_EQ(posOf(*ram)->y, y);
}

TEST_F(GameMainEndTest, TheLastMapsTopStripOpensTheVictoryScreen) {
    auto ram = std::make_shared<Dasher>();
    current(BATTLE, ram);
    walkUp();
    EXPECT_NE(std::dynamic_pointer_cast<TheEnd>(console->state()), nullptr);
    EXPECT_FALSE(ram->has<Controller>());
}

// The exit covers its map object's whole rectangle: a unit anywhere in the
// band ends the level at once (the victory screen on the last map), one whose
// hit box lies just below it does not.
TEST_F(GameMainEndTest, TheWholeBandEndsTheLevel) {
    struct Spot {
        double x;
        double y;
        bool ends;
    };
    std::vector<Spot> spots;
    for (const double x : {4.0, 64.0, 127.0, 129.0, 192.0, 252.0}) {
        for (const double y : {4.0, 20.0, 36.0, IN_BAND}) {
            spots.push_back({x, y, true});
        }
    }
    // Below the intro's band in its opening; below battle's, in the middle
    // gate's cells once it is open.
    const std::vector<std::pair<std::string, Spot>> outside{
        {"intro", {56, IN_BAND + 0.5, false}}, {"battle", {128, IN_BAND + 0.5, false}}};
    std::vector<std::pair<std::string, Spot>> cases = outside;
    for (const std::string map : {"intro", "battle"}) {
        for (const Spot& spot : spots) {
            cases.emplace_back(map, spot);
        }
    }
    for (const auto& [map, spot] : cases) {
        SCOPED_TRACE(map + " at " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
        auto ram = std::make_shared<Dasher>();
        const auto game = level(map, ram);
        if (map == "battle") {
            for (const auto& [column, row] :
                 std::vector<std::pair<int, int>>{{15, 5}, {16, 5}, {15, 6}, {16, 6}}) {
                game->named_tilemaps.at("collision")->place(column, row, nullptr);
            }
        }
        posOf(*ram)->x = spot.x;
        posOf(*ram)->y = spot.y;
        console->setState(game);
        consoleFrames(spot.ends ? 1 : 30);
        if (!spot.ends) {
            EXPECT_EQ(console->state(), game);
            EXPECT_TRUE(ram->has<Controller>());
            EXPECT_NEAR(posOf(*ram)->y, spot.y, 1e-9) << "it stood still";
        } else if (map == "battle") {
            EXPECT_NE(std::dynamic_pointer_cast<TheEnd>(console->state()), nullptr);
        } else {
            EXPECT_NE(std::dynamic_pointer_cast<LevelSuccess>(console->state()), nullptr);
        }
    }
}

TEST_F(GameMainEndTest, WhetherTheEndIsTheLastDependsOnTheEmptyNextOnly) {
    struct Case {
        std::string map;
        bool victory;
    };
    for (const Case& c :
         std::vector<Case>{{"intro", false}, {"battle", true}, {"bare", false}, {"other", false}}) {
        auto ram = std::make_shared<Dasher>();
        const auto game = level(c.map, ram);
        console->setState(game);
        game->level_end();
        EXPECT_EQ(std::dynamic_pointer_cast<TheEnd>(console->state()) != nullptr, c.victory)
            << c.map;
        EXPECT_EQ(std::dynamic_pointer_cast<LevelSuccess>(console->state()) != nullptr, !c.victory)
            << c.map;
    }
}

TEST_F(GameMainEndTest, AReplayedUnitReachingTheExitChangesNothing) {
    auto winner = std::make_shared<Dasher>();
    const auto won = current(INTRO, winner);
    walkUp();
    ASSERT_NE(std::dynamic_pointer_cast<LevelSuccess>(console->state()), nullptr);
    won->rec_player(); // the player goes on

    auto ram = std::make_shared<Dasher>();
    const auto game = level("intro", ram, won->prev_recorded);
    console->setState(game);
    for (int i = 0; i < 90; ++i) {
        consoleFrames(1);
    }
    EXPECT_LE(posOf(*winner)->y, IN_BAND) << "the replay reached the band";
    EXPECT_FALSE(game->ecs_engine->ent_map().contains(winner->ID)) << "and ended";
    EXPECT_EQ(console->state(), game);
    EXPECT_TRUE(ram->has<Controller>());

    // Without a player nothing ends the level either.
    const auto background = level("intro", nullptr, won->prev_recorded);
    console->setState(background);
    background->level_end();
    EXPECT_EQ(console->state(), background);
}

TEST_F(GameMainEndTest, GoldArrivingAfterTheExitDoesNotCount) {
    auto ram = std::make_shared<Dasher>();
    const auto game = current(INTRO, ram);
    game->ecs_engine->addEntities({std::make_shared<entities::Gold>(10, ram.get())});
    walkUp();
    ASSERT_NE(std::dynamic_pointer_cast<LevelSuccess>(console->state()), nullptr);
    // Whatever still updates the level, the coin reaches the unit for nothing.
    frames(*game, 4 * 60);
    EXPECT_TRUE(ofClass(*game, "entities.Gold").empty());
    EXPECT_EQ(data->money, 0);
}

TEST_F(GameMainEndTest, ReachingTheExitAsTheHealthRunsOutIsOneWonAttempt) {
    auto ram = std::make_shared<Dasher>();
    const auto game = current(INTRO, ram);
    posOf(*ram)->y = 20;
    // The exit is found by the hit pass, the death later in the same frame.
    ram->add({std::make_shared<Damage>(1000)});
    consoleFrames(1);
    const auto success = std::dynamic_pointer_cast<LevelSuccess>(console->state());
    ASSERT_NE(success, nullptr);
    EXPECT_FALSE(game->show_dead);
    EXPECT_TRUE(game->prev_recorded->empty());
    EXPECT_TRUE(game->ecs_engine->ent_map().contains(ram->ID));
    EXPECT_TRUE(ofClass(*game, "entities.Explosion").empty());
    // No hand-over to the shop follows.
    consoleFrames(4 * 60);
    EXPECT_EQ(console->state(), success);
    // Going on records it once, however often it is asked.
    game->rec_player();
    game->rec_player();
    EXPECT_EQ(*game->prev_recorded, GameMain::Attempts{ram});
}

} // namespace
