#include "src/ecs/systems/TilemapRenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Render.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/systems/ArrowRenderSystem.h"
#include "src/ecs/systems/RenderRenderSystem.h"

#include "morv/FrameBuffer.h"

#include "DrawFixture.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::TilemapRenderSystem;
using systems_test::layer;
using systems_test::sprite;
using systems_test::spriteMap;

std::shared_ptr<ecs::Entity> unit(double x, double y, const std::string& name, double pivotX = 0,
                                  double pivotY = 0) {
    auto e = std::make_shared<ecs::Entity>();
    e->add({std::make_shared<TilemapMob>(),
            std::make_shared<Sprite>(name, std::make_shared<morv::geom::Vec>(pivotX, pivotY)),
            std::make_shared<Pos>(x, y)});
    return e;
}

// With the camera at 37.6 the map and the units are drawn 37.6 pixels up (map
// rows from 37.6 on, the unit at y 40 on screen row 2.4, so 2), and every later
// system through the frame buffer's scroll of -37 (y 40 on screen row 3).
TEST(TilemapRenderSystem, CameraScrollsMapAndUnitsByItsValueAndLaterSystemsByItsWholePart) {
    // Map row r shows colour r % 9 + 1: screen row 0 shows row 37, colour 2.
    std::vector<std::string> rows;
    for (int r = 0; r < 48; ++r) {
        rows.emplace_back(3, test::pixelChar(r % 9 + 1));
    }
    auto tiles = std::make_shared<TilemapRenderSystem>(
        TilemapRenderSystem::Layers{layer("ground", rows, 3, 5), layer("units", {"."}, 3, 5)},
        spriteMap({sprite("dot", {"a"})}));
    tiles->set_scrollY(37.6);

    ecs::Engine engine;
    engine.addSystems({tiles, std::make_shared<ecs::systems::ArrowRenderSystem>(),
                       std::make_shared<ecs::systems::RenderRenderSystem>()});
    auto arrow = std::make_shared<ecs::Entity>();
    arrow->add({std::make_shared<Arrow>(1), std::make_shared<Pos>(0, 39),
                std::make_shared<Direction>(0, -1)});
    auto drawn = std::make_shared<ecs::Entity>();
    drawn->add({std::make_shared<Render>([](morv::FrameBuffer& fb) { fb.seti(2, 40, 29); })});
    engine.addEntities({unit(1, 40, "dot"), arrow, drawn});

    morv::FrameBuffer fb(3, 5);
    engine.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({
                                     "222",
                                     "333",
                                     "4a4",
                                     "s5t",
                                     "666",
                                 }));
    EXPECT_EQ(fb.scrollX, 0);
    EXPECT_EQ(fb.scrollY, -37);
}

// The frame buffer is left with the negated whole part of the camera, truncated
// toward zero, and defined for any camera value.
TEST(TilemapRenderSystem, LeavesNegatedWholePartOfScroll) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto intMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto intMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        double scroll;
        std::int32_t left;
    } table[] = {{37.6, -37}, {-2.5, 2},      {0.9, 0},       {0, 0},
                 {nan, 0},    {1e12, intMin}, {-1e12, intMax}};
    for (const auto& row : table) {
        TilemapRenderSystem tiles({}, nullptr);
        tiles.set_scrollX(row.scroll);
        tiles.set_scrollY(row.scroll);
        morv::FrameBuffer fb(2, 2);
        fb.scrollX = fb.scrollY = 99;
        tiles.render(fb);
        EXPECT_EQ(fb.scrollX, row.left) << row.scroll;
        EXPECT_EQ(fb.scrollY, row.left) << row.scroll;
    }
}

// The ground units are drawn right after each layer named "units": over the
// layers before it, under those after it; none without such a layer.
TEST(TilemapRenderSystem, UnitsAreDrawnAfterEachUnitsLayer) {
    const struct {
        std::vector<std::string> order;
        const char* picture;
    } table[] = {
        {{"below", "units", "roof"}, "a322\n"},
        {{"below", "units", "roof", "units"}, "aa22\n"},
        {{"below", "roof"}, "2322\n"},
        {{"units", "below"}, "2222\n"},
    };
    for (const auto& row : table) {
        TilemapRenderSystem::Layers layers;
        for (const auto& name : row.order) {
            if (name == "below") {
                layers.push_back(layer("below", {"2222"}, 4, 1));
            } else if (name == "roof") {
                layers.push_back(layer("roof", {".3.."}, 4, 1));
            } else {
                layers.push_back(layer("units", {"."}, 4, 1));
            }
        }
        auto tiles =
            std::make_shared<TilemapRenderSystem>(layers, spriteMap({sprite("ram", {"aa"})}));
        ecs::Engine engine;
        engine.addSystems({tiles});
        engine.addEntities({unit(0, 0, "ram")});
        morv::FrameBuffer fb(4, 1);
        engine.render(fb);
        EXPECT_EQ(test::picture(fb), row.picture) << row.order.size();
    }
}

// A unit's sprite is placed by its pivot and mirrored by its flip.
TEST(TilemapRenderSystem, UnitsUsePivotAndFlip) {
    const struct {
        bool flipX;
        bool flipY;
        std::string picture;
    } table[] = {
        {false, false, test::grid({".....", ".ab..", ".c...", "....."})},
        {true, false, test::grid({".....", "..ba.", "...c.", "....."})},
        {false, true, test::grid({".....", ".c...", ".ab..", "....."})},
        {true, true, test::grid({".....", "...c.", "..ba.", "....."})},
    };
    for (const auto& row : table) {
        auto tiles = std::make_shared<TilemapRenderSystem>(
            TilemapRenderSystem::Layers{layer("units", {"."}, 5, 4)},
            spriteMap({sprite("tank", {"ab.", "c.."})}));
        ecs::Engine engine;
        engine.addSystems({tiles});
        // The pivot (0.5, 1) is the sprite's bottom centre: (2.5, 3) puts its
        // top-left corner at (1, 1).
        auto tank = unit(2.5, 3, "tank", 0.5, 1);
        tank->get<Sprite>()->flip = {row.flipX, row.flipY};
        engine.addEntities({tank});
        morv::FrameBuffer fb(5, 4);
        engine.render(fb);
        EXPECT_EQ(test::picture(fb), row.picture) << row.flipX << row.flipY;
    }
}

TEST(TilemapRenderSystem, MembersWithoutDrawableSpriteOrPositionDrawNothing) {
    auto tiles = std::make_shared<TilemapRenderSystem>(
        TilemapRenderSystem::Layers{layer("units", {"."}, 2, 1)},
        spriteMap({sprite("ram", {"a"})}));
    ecs::Engine engine;
    engine.addSystems({tiles});
    auto noPos = std::make_shared<ecs::Entity>();
    noPos->add({std::make_shared<TilemapMob>(), std::make_shared<Sprite>("ram")});
    engine.addEntities({unit(0, 0, "no such sprite"), noPos});
    ASSERT_EQ(tiles->ent_map().size(), 2u);
    morv::FrameBuffer fb(2, 1);
    engine.render(fb);
    EXPECT_EQ(test::picture(fb), "..\n");
}

// The setters push the camera into every layer and the scroll record; the
// height is the tallest layer's.
TEST(TilemapRenderSystem, ScrollReachesEveryLayerAndHeightIsTallestLayer) {
    auto a = layer("a", {"2", "2", "2"}, 1, 1);
    auto b = layer("b", {"2", "2", "2", "2", "2"}, 1, 1);
    TilemapRenderSystem tiles({a, nullptr, b}, nullptr);
    EXPECT_EQ(tiles.height, 5);
    EXPECT_EQ(tiles.set_scrollY(12.25), 12.25);
    EXPECT_EQ(tiles.set_scrollX(-3), -3);
    for (const auto& l : {a, b}) {
        EXPECT_EQ(l->scrollX, -3);
        EXPECT_EQ(l->scrollY, 12.25);
    }
    EXPECT_EQ(tiles.scroll.x, -3);
    EXPECT_EQ(tiles.scroll.y, 12.25);
    EXPECT_EQ(tiles.scrollX(), -3);
    EXPECT_EQ(tiles.scrollY(), 12.25);

    EXPECT_EQ(TilemapRenderSystem({}, nullptr).height, 0);
}

TEST(TilemapRenderSystem, NeedsTilemapMobAndSprite) {
    const TilemapRenderSystem tiles({}, nullptr);
    EXPECT_EQ(tiles.need_cmps(), (ecs::classes<TilemapMob, Sprite>()));
}

} // namespace
