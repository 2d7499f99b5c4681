/*
 * Checks the level that GameMain builds from a cartridge map: the layers, objects and systems of
 * "intro", the spawn point the random draw picks, the camera scroll and how it is clamped, the
 * money display, the cover drawn on entering, gold counting, the errors for unusable maps and the
 * way earlier attempts rejoin a new level. Each test builds its level through LevelFixture and
 * drives it with frames() or direct update() calls. The fixtures for unusable and open maps hand
 * LevelFixture a cartridge that withMap has extended with one extra map block.
 */
#include "src/GameMain.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/ScreenPos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/entities/Gold.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/shared/GameData.h"
#include "tests/src/LevelFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TiledMapFixture.h"

#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/RNG.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::units::Dasher;
using level_test::LevelFixture;
using morv::input::ControllerButton;

// Adds marker(), which lets camera tests pick the followed entity directly instead of moving a
// unit around.
class GameMainTest : public LevelFixture {
protected:
    // A plain entity at (128, y) for the camera to follow, with no system to move it.
    std::shared_ptr<ecs::Entity> marker(GameMain& game, double y,
                                        std::optional<double> screenPos = std::nullopt) {
        auto e = std::make_shared<ecs::Entity>("marker");
        e->add({std::make_shared<Pos>(128, y)});
        if (screenPos) {
            e->add({std::make_shared<ScreenPos>(*screenPos)});
        }
        game.ecs_engine->addEntities({e});
        // Assigning `follow` replaces the camera target but leaves any player in the level, so the
        // next update scrolls to this entity.
        game.follow = e;
        return e;
    }
};

TEST_F(GameMainTest, TheIntroMapsLayersObjectsAndPlayerAsTheLevelKeepsThem) {
    auto ram = std::make_shared<Dasher>();
    const auto game = level("intro", ram);
    EXPECT_EQ(game->next, "battle");
    EXPECT_EQ(game->map_name, "intro");
    std::vector<std::string> drawn;
    for (const auto& layer : game->tilemaps) {
        drawn.push_back(layer->name.value_or(""));
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"ground", "props_under", "units", "over"}));
    // There is one more named layer than drawn layers, so a named layer is not necessarily drawn.
    EXPECT_EQ(game->named_tilemaps.size(), 5u);
    EXPECT_EQ(game->tilemapRenderSystem->height, 640);
    EXPECT_EQ(ofClass(*game, "entities.End").size(), 1u);
    EXPECT_EQ(ofClass(*game, "entities.Gate").size(), 2u);
    EXPECT_EQ(ofClass(*game, "entities.Archer").size(), 2u);
    EXPECT_EQ(game->ecs_engine->update_systems().size(), 24u);
    EXPECT_EQ(game->ecs_engine->render_systems().size(), 6u);
    // The tilemap renderer comes first among the render systems, so the map is drawn under
    // everything the other five draw.
    EXPECT_EQ(game->ecs_engine->render_systems().front(), game->tilemapRenderSystem);

    // The one "Spawn" of the intro is the object at (120, 600) of 8 x 8.
    ASSERT_NE(posOf(*ram), nullptr);
    // The player is placed on the Spawn object's centre: 120 + 8 / 2 = 124 and 600 + 8 / 2 = 604.
    EXPECT_EQ(posOf(*ram)->x, 124);
    EXPECT_EQ(posOf(*ram)->y, 604);
    EXPECT_TRUE(ram->has<Record>());
    EXPECT_EQ(game->player, ram);
    EXPECT_EQ(game->follow, ram);
    // The position marker shares the player's very Pos.
    const auto marks = game->ecs_engine->query<SpriteRender, Sprite>(
        [](ecs::Entity& e) { return e.name() == "show_player"; });
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(posOf(*marks.front()), posOf(*ram));
    EXPECT_EQ(marks.front()->get<Sprite>()->sprite, "sp_current");
    // Writing through the player's Pos has to move the marker too, which would not happen if the
    // marker held a copy.
    posOf(*ram)->y = 500;
    EXPECT_EQ(posOf(*marks.front())->y, 500);
}

// "battle" has four spawn points in a row; the player starts on the one the
// level's draw picks, the draw's share of the list in the map's order, the
// centre of that Spawn object.
TEST_F(GameMainTest, ThePlayerStartsOnTheSpawnPointItsDrawPicks) {
    struct Case {
        double draw;
        double x;
    };
    // The expected x values fit taking the element at index floor(draw × 4) of the four spawns:
    // 0.2499 gives index 0, 0.25 gives 1, 0.5 gives 2, and 0.9999 gives 3 (x 212).
    for (const Case& c : {Case{0, 44}, Case{0.2499, 44}, Case{0.25, 116}, Case{0.5, 164},
                          Case{0.75, 212}, Case{0.9999, 212}}) {
        SCOPED_TRACE(c.draw);
        // A fixed draw makes the level's pick predictable; it stays in place for all the later
        // cases.
        morv::RNG::rnd = [draw = c.draw] { return draw; };
        auto unit = std::make_shared<Dasher>();
        const auto game = level("battle", unit);
        EXPECT_EQ(posOf(*unit)->x, c.x);
        EXPECT_EQ(posOf(*unit)->y, 468);
    }
}

// The expected scroll is the entity's y minus its screen place, which is 120 by default and
// otherwise ScreenPos × 240, kept within 0 and 640 − 240 = 400. For example, 300 − 120 = 180.
TEST_F(GameMainTest, TheCameraHoldsTheFollowedEntityAtItsScreenPlaceWithinTheMap) {
    struct Case {
        double y;
        std::optional<double> screenPos;
        double scroll;
    };
    // The intro is 640 pixels high on a 240-pixel screen: the limit is 400.
    const std::vector<Case> cases{
        {100, std::nullopt, 0},   // target -20
        {120, std::nullopt, 0},   // target 0
        {300, std::nullopt, 180}, // free of both bounds
        {600, std::nullopt, 400}, // target 480
        {300, 0.8, 108},          // shown at 192 = 0.8 x 240
        {150, 0.8, 0},            // target -42
        {640, 0.8, 400},          // target 448
    };
    const auto game = level("intro");
    for (const Case& c : cases) {
        const auto followed = marker(*game, c.y, c.screenPos);
        // A single update must bring the scroll all the way to its target, so the camera does no
        // easing over several frames.
        game->update(level_test::FRAME);
        EXPECT_EQ(game->tilemapRenderSystem->scrollY(), c.scroll) << "y " << c.y;
        // Every drawn layer carries the same scrollY as the renderer.
        for (const auto& layer : game->tilemaps) {
            EXPECT_EQ(layer->scrollY, c.scroll) << layer->name.value_or("");
        }
        // Removing the marker leaves the next case's marker as the only target.
        game->ecs_engine->removeEntities({followed});
    }
}

TEST_F(GameMainTest, AFlyerIsShownAtEightyPercentOfTheScreenHeight) {
    auto flyer = std::make_shared<entities::units::Flyer>();
    const auto game = level("intro", flyer);
    for (const double y : {300.0, 350.0, 420.0}) {
        posOf(*flyer)->y = y;
        game->update(level_test::FRAME);
        // With a place of 192, the scrolls 108, 158 and 228 all lie within 0 to 400, so none of
        // the three heights is clamped.
        EXPECT_DOUBLE_EQ(posOf(*flyer)->y - game->tilemapRenderSystem->scrollY(), 0.8 * 240);
    }
}

TEST_F(GameMainTest, TheCameraStaysWhereItWasOnceTheFollowedEntityLeaves) {
    const auto game = level("intro");
    const auto followed = marker(*game, 300);
    game->update(level_test::FRAME);
    ASSERT_EQ(game->tilemapRenderSystem->scrollY(), 180);
    game->ecs_engine->removeEntities({followed});
    // Moving the entity after it has been removed must not drag the camera with it.
    posOf(*followed)->y = 500;
    frames(*game, 3);
    EXPECT_EQ(game->tilemapRenderSystem->scrollY(), 180);
    // The level drops `follow` once the followed entity has left its engine.
    EXPECT_EQ(game->follow, nullptr);
    // Back in the engine, it is not followed again.
    game->ecs_engine->addEntities({followed});
    frames(*game, 1);
    EXPECT_EQ(game->tilemapRenderSystem->scrollY(), 180);
}

TEST_F(GameMainTest, ALevelWithoutPlayerOrAttemptsStaysAtTheTop) {
    const auto game = level("intro");
    EXPECT_EQ(game->player, nullptr);
    EXPECT_EQ(game->follow, nullptr);
    // `prev_recorded` exists even without attempts, which is why calling empty() on it is valid
    // here.
    EXPECT_TRUE(game->prev_recorded->empty());
    frames(*game, 120);
    EXPECT_EQ(game->tilemapRenderSystem->scrollY(), 0);
}

// Whether every pixel of `text`, drawn where the level puts its money, is in
// the picture.
bool showsMoney(const morv::FrameBuffer& picture, const morv::Font& font,
                const std::u16string& text) {
    // The text is drawn alone on a blank buffer of the same size, at the place and pivot the level
    // uses: centred on the middle column, at y 1.
    morv::FrameBuffer alone(picture.width(), picture.height());
    alone.fill(0);
    font.draw_pivot(alone, text, picture.width() * 0.5, 1, 0.5, 0);
    for (int32_t y = 0; y < picture.height(); ++y) {
        for (int32_t x = 0; x < picture.width(); ++x) {
            // Only the text's own nonzero pixels are checked, so the background and anything else
            // drawn around them cannot cause a failure.
            const int32_t want = alone.get(x, y);
            if (want != 0 && picture.get(x, y) != want) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(GameMainTest, TheMoneyShowsAsTheBulletAndTheAmountOverItsBackground) {
    const auto game = level("intro", std::make_shared<Dasher>());
    morv::FrameBuffer fb(256, 240);
    const morv::Font& font = *console->defaultFont;
    game->render(fb);
    EXPECT_TRUE(showsMoney(fb, font, u"•0"));
    EXPECT_FALSE(showsMoney(fb, font, u"•1"));
    // Centred text shifts with its width, so "• 0" and a bare "0" miss even though the picture
    // shows a 0: the whole string has to match at the one place.
    EXPECT_FALSE(showsMoney(fb, font, u"• 0"));
    EXPECT_FALSE(showsMoney(fb, font, u"0"));
    // render() reads the money from the shared data, so no update is needed before the new amount
    // shows.
    data->money = 1250;
    game->render(fb);
    EXPECT_TRUE(showsMoney(fb, font, u"•1250"));
    // The display is drawn unscrolled, whatever the camera.
    EXPECT_EQ(fb.scrollX, 0);
    EXPECT_EQ(fb.scrollY, 0);
}

TEST_F(GameMainTest, EnteringTheLevelCoversItsOwnPictureInColourOne) {
    const auto game = level("intro");
    // Colour 7 makes sure that every 1 checked below was written by enter() and was not already
    // there.
    game->frameBuffer.fill(7);
    game->enter();
    for (const uint8_t p : game->frameBuffer.data()) {
        ASSERT_EQ(p, 1);
    }
}

TEST_F(GameMainTest, CollectedGoldCountsOnlyWhileThePlayerHasItsController) {
    auto ram = std::make_shared<Dasher>();
    const auto game = level("intro", ram);
    // A coin dropped on the player slides away, then flies back to it.
    game->ecs_engine->addEntities({std::make_shared<entities::Gold>(10, ram.get())});
    frames(*game, 4 * 60);
    EXPECT_EQ(data->money, 10);
    EXPECT_TRUE(ofClass(*game, "entities.Gold").empty());
    // Adding GoldAmount to the player adds its amount to the money straight away, with no frame in
    // between.
    ram->add({std::make_shared<GoldAmount>(25)});
    EXPECT_EQ(data->money, 35);

    // Without a Controller the coin still leaves the level, but neither the coin nor the
    // GoldAmount changes the money.
    ram->remove_cls<Controller>();
    game->ecs_engine->addEntities({std::make_shared<entities::Gold>(10, ram.get())});
    frames(*game, 4 * 60);
    EXPECT_TRUE(ofClass(*game, "entities.Gold").empty());
    ram->add({std::make_shared<GoldAmount>(25)});
    EXPECT_EQ(data->money, 35);
}

// The cartridge with one more map block.
std::shared_ptr<morv::Rom> withMap(const std::string& name, const std::string& text) {
    const auto rom = level_test::cartridge();
    // The data map is copied, so adding the block leaves the shared cartridge's own map as it was.
    auto blocks = std::make_shared<morv::DataMap>(*rom->data);
    (*blocks)[name + ".tmj"] = std::make_shared<morv::tools::Bytes>(text.begin(), text.end());
    return std::make_shared<morv::Rom>(rom->palette, morv::RomContent{.audio = rom->audio,
                                                                      .data = blocks,
                                                                      .fonts = rom->fonts,
                                                                      .sprites = rom->sprites,
                                                                      .tilemaps = rom->tilemaps,
                                                                      .tilesets = rom->tilesets});
}

// The map's only object is an Archer, so it has no Spawn.
class UnusableMapTest : public LevelFixture {
protected:
    UnusableMapTest()
        : LevelFixture(withMap("nospawn",
                               test::tiled::withObjects({test::tiled::object("Archer", 4, 4)}))) {}
};

TEST_F(UnusableMapTest, APlayerWithoutASpawnIsAnErrorBeforeAnythingChanges) {
    // An attempt recorded on another level, about to be handed on.
    auto ghost = std::make_shared<Dasher>();
    // The ghost has the components of an attempt whose replay has reached its fifth recorded
    // update.
    ghost->add({std::make_shared<Pos>(1, 2)});
    ghost->add({std::make_shared<Record>(*ghost)});
    ghost->add({std::make_shared<Play>(ghost->get<Record>()->updates)});
    ghost->get<Play>()->next = 5;
    auto prev = std::make_shared<GameMain::Attempts>(GameMain::Attempts{ghost});
    auto ram = std::make_shared<Dasher>();

    EXPECT_MORV_ERROR(level("nospawn", ram, prev),
                      "nospawn.tmj: a level with a player needs a \"Spawn\" object");
    // Every check that follows shows the missing spawn was found before the player got a position,
    // record, listeners or engine, and before any earlier attempt was rewound or stripped.
    EXPECT_FALSE(ram->has<Pos>());
    EXPECT_FALSE(ram->has<Record>());
    EXPECT_EQ(ram->add_listeners().size(), std::make_shared<Dasher>()->add_listeners().size());
    EXPECT_FALSE(ram->add_listeners().contains(Death::classKey()));
    EXPECT_FALSE(ram->add_listeners().contains(GoldAmount::classKey()));
    EXPECT_EQ(ram->engine(), nullptr);
    EXPECT_TRUE(ghost->has<Controller>());
    EXPECT_TRUE(ghost->has<Record>());
    EXPECT_EQ(ghost->get<Play>()->next, 5);
    EXPECT_EQ(ghost->engine(), nullptr);
    EXPECT_EQ(prev->size(), 1u);
    // The reader's own errors name the map too.
    EXPECT_MORV_ERROR(level("nomap", ram), "nomap.tmj: the cartridge has no such data block");

    // Without a player the map serves: the replays need no spawn point.
    const auto background = level("nospawn", nullptr, prev);
    EXPECT_EQ(background->follow, ghost);
    EXPECT_EQ(ghost->get<Play>()->next, 0);
}

// A map without the layer "collision": nothing in it is solid, not even its edges.
class OpenMapTest : public LevelFixture {
protected:
    // The map is a 4 × 4 ground layer of tile 1 and a single Spawn object at (16, 16).
    OpenMapTest()
        : LevelFixture(withMap(
              "open", test::tiled::map({
                          test::tiled::tileLayer("ground", 4, 4, std::vector<uint32_t>(16, 1)),
                          test::tiled::objectGroup({test::tiled::object("Spawn", 16, 16)}),
                      }))) {}
};

TEST_F(OpenMapTest, UnitsWalkOffTheMapWithoutALayerCollision) {
    auto ram = std::make_shared<Dasher>();
    const auto game = level("open", ram);
    EXPECT_FALSE(game->named_tilemaps.contains("collision"));
    pad().press(ControllerButton::UP);
    frames(*game, 120);
    // The map starts at y 0, so any y below −16 means the unit has walked past the top edge rather
    // than stopping at it.
    EXPECT_LT(posOf(*ram)->y, -16);
}

TEST_F(GameMainTest, EarlierAttemptsRejoinRewoundAndStripped) {
    auto flyer = std::make_shared<entities::units::Flyer>();
    const auto first = level("intro", flyer);
    frames(*first, 3);
    // Dies holding the fire button.
    pad().press(ControllerButton::A);
    frames(*first, 2);
    // The IntervalSpawn shows the flyer was firing when it died, so the test can check that this
    // component is stripped as well.
    ASSERT_TRUE(flyer->has<ecs::IntervalSpawn>());
    flyer->add({std::make_shared<Damage>(1000)});
    frames(*first, 1);
    ASSERT_EQ(first->prev_recorded->size(), 1u);
    // A replay position other than 0 lets the test show that the new level rewinds it.
    flyer->get<Play>()->next = 4;

    // The earlier level's attempts are handed on; the flyer keeps only Play and Pos and joins the
    // new engine.
    const auto second = level("intro", std::make_shared<Dasher>(), first->prev_recorded);
    EXPECT_EQ(flyer->get<Play>()->next, 0);
    EXPECT_FALSE(flyer->has<Dash>());
    EXPECT_FALSE(flyer->has<Death>());
    EXPECT_FALSE(flyer->has<Record>());
    EXPECT_FALSE(flyer->has<Controller>());
    EXPECT_FALSE(flyer->has<Health>());
    EXPECT_FALSE(flyer->has<Speed>());
    EXPECT_FALSE(flyer->has<TilemapCollision>());
    EXPECT_FALSE(flyer->has<Collision>());
    EXPECT_FALSE(flyer->has<BoundingBox>());
    EXPECT_FALSE(flyer->has<ecs::IntervalSpawn>());
    EXPECT_TRUE(flyer->has<Play>());
    EXPECT_TRUE(flyer->has<Pos>());
    EXPECT_TRUE(second->ecs_engine->ent_map().contains(flyer->ID));
    // Releasing the button stops the held fire button from carrying over to the next test on the
    // same pad.
    pad().release(ControllerButton::A);
}

} // namespace
