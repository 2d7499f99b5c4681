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
#include "morv/Tilemap.h"
#include "morv/Tileset.h"

#include "DrawFixture.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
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
            std::make_shared<Sprite>(
                name, std::make_shared<morv::geom::Vec>(morv::geom::Vec{pivotX, pivotY})),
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

// Draws through a seti of its own, so every layer is drawn cell by cell.
class CellByCellFrameBuffer : public morv::FrameBuffer {
public:
    using FrameBuffer::FrameBuffer;
    morv::Bitmap& seti(std::int32_t x, std::int32_t y, std::int32_t value,
                       bool transparent) override {
        return FrameBuffer::seti(x, y, value, transparent);
    }
};

// A level's layers of 32 x 60 cells of 8 x 8 (a full ground, sparse props
// under and over the units, the units between them), copied from their
// pictures, against the same layers drawn cell by cell: over a table of
// cameras, with the props changed between frames as a gate opening changes
// them, and a cell changed in place.
TEST(TilemapRenderSystem, LayersCopiedFromPicturesDrawWhatTheirCellsDraw) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> color(0, 28);
    auto bytes = std::make_shared<morv::Tileset::Bytes>(29 * 64);
    for (auto& b : *bytes) {
        b = static_cast<std::uint8_t>(color(random) < 5 ? 0 : color(random));
    }
    auto tileset = std::make_shared<morv::Tileset>(8, 8, bytes);
    auto layerOf = [&](const char* name, int oneIn, bool wrap) {
        auto map = std::make_shared<morv::Tilemap>(tileset, 32, 60);
        map->name = name;
        map->wrapX = map->wrapY = wrap;
        for (int line = 0; line < 60; ++line) {
            for (int col = 0; col < 32; ++col) {
                if (oneIn > 0 && random() % oneIn == 0) {
                    map->set(col, line, color(random), random() % 5 == 0);
                }
            }
        }
        return map;
    };
    auto props = layerOf("props_under", 4, false);
    const TilemapRenderSystem::Layers layers{layerOf("ground", 1, false), props,
                                             layerOf("units", 0, false), layerOf("over", 8, true)};
    auto tiles = std::make_shared<TilemapRenderSystem>(
        layers, spriteMap({sprite("knight", {"abc", "d.e", "fgh"})}));
    ecs::Engine engine;
    engine.addSystems({tiles});
    for (int i = 0; i < 12; ++i) {
        engine.addEntities({unit(20.0 * i + 3.5, 41.0 * i - 7.25, "knight", 0.5, 1)});
    }

    // From the level's first frame on, each layer is copied from its picture.
    const double cameras[] = {0, 37.6, 240, 239.99, -2.5, -300.25, 1000.5, 1e9 + 0.125};
    int frame = 0;
    for (const double camera : cameras) {
        for (const double sideways : {0.0, -3.0, 5.5}) {
            SCOPED_TRACE(testing::Message() << camera << ", " << sideways << ", frame " << frame);
            tiles->set_scrollY(camera);
            tiles->set_scrollX(sideways);
            // A gate opening: its cells emptied, its open picture placed.
            const int gate = (frame * 7) % 59;
            props->place(10, gate, nullptr);
            props->set(11, gate + 1, 16);
            if (const auto cell = layers[0]->get(frame % 32, (frame * 5) % 60)) {
                cell->index = (cell->index + 1) % 29;
            }
            ++frame;

            morv::FrameBuffer copied(256, 240);
            CellByCellFrameBuffer cells(256, 240);
            copied.clear(1);
            cells.clear(1);
            engine.render(copied);
            for (const auto& picture : tiles->pictures()) {
                EXPECT_TRUE(picture.copied());
            }
            engine.render(cells);
            EXPECT_TRUE(
                std::equal(copied.data().begin(), copied.data().end(), cells.data().begin()));
        }
    }
}

TEST(TilemapRenderSystem, NeedsTilemapMobAndSprite) {
    const TilemapRenderSystem tiles({}, nullptr);
    EXPECT_EQ(tiles.need_cmps(), (ecs::classes<TilemapMob, Sprite>()));
}

} // namespace
