#include "src/ecs/systems/TilemapUpdateSystem.h"

#include "src/ecs/components/TilemapUpdate.h"
#include "tests/src/ecs/systems/SmallEngine.h"
#include "tests/support/TraceCapture.h"

#include "morv/Tilemap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::TilemapUpdateSystem;
using small_engine::install;
using small_engine::layer;
using small_engine::spawn;
using Command = TilemapUpdate::Command;

std::string cells(const morv::Tilemap& map) {
    std::string out;
    for (std::int32_t line = 0; line < map.vTiles(); ++line) {
        for (std::int32_t col = 0; col < map.hTiles(); ++col) {
            const auto cell = map.get(col, line);
            out += cell ? static_cast<char>('0' + cell->index) : '.';
        }
        out += '\n';
    }
    return out;
}

class TilemapUpdateSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<ecs::Entity> update(TilemapUpdate::Commands cmds) {
        return spawn(engine, {std::make_shared<TilemapUpdate>(
                                 std::make_shared<TilemapUpdate::Commands>(std::move(cmds)))});
    }
    static std::shared_ptr<morv::TileCell> tile(std::int32_t index) {
        auto cell = std::make_shared<morv::TileCell>();
        cell->index = index;
        return cell;
    }

    std::shared_ptr<morv::Tilemap> collision = layer({"####", "####"});
    std::shared_ptr<morv::Tilemap> props = layer({"....", "...."});
    ecs::Engine engine;
    std::shared_ptr<TilemapUpdateSystem> system = install<TilemapUpdateSystem>(
        engine, TilemapUpdateSystem::Tilemaps{{"collision", collision}, {"props_under", props}});
};

// Commands go to the layers they name; a null tile empties its cell; the
// component stays and its cells are written again every frame.
TEST_F(TilemapUpdateSystemTest, WritesTheNamedLayersEveryFrame) {
    auto gate = update({{"collision", {{1, 0, nullptr}, {2, 1, nullptr}}},
                        {"props_under", {{1, 0, tile(7)}, {2, 0, tile(8)}}},
                        {"props_over", {}}});
    engine.update(0.1);
    EXPECT_EQ(cells(*collision), "1.11\n11.1\n");
    EXPECT_EQ(cells(*props), ".78.\n....\n");
    EXPECT_TRUE(gate->has<TilemapUpdate>());
    collision->set(1, 0, 3);
    engine.update(0.1);
    EXPECT_EQ(cells(*collision), "1.11\n11.1\n");
}

// A command outside its layer (a gate on the last column or row) used to end
// the program with the tile map's out-of-bounds error; it is skipped with a
// trace line naming layer and cell, and the others are written.
TEST_F(TilemapUpdateSystemTest, CommandOutsideItsLayerIsSkipped) {
    test::TraceCapture trace;
    update({{"collision", {{4, 0, nullptr}, {0, 0, nullptr}, {-1, 1, nullptr}, {3, 2, nullptr}}},
            {"props_under", {{3, 1, tile(5)}}}});
    EXPECT_NO_THROW(engine.update(0.1));
    EXPECT_EQ(cells(*collision), ".111\n1111\n");
    EXPECT_EQ(cells(*props), "....\n...5\n");
    ASSERT_EQ(trace.lines().size(), 3u);
    const std::vector<std::string> cellsNamed = {"(col: 4, line: 0)", "(col: -1, line: 1)",
                                                 "(col: 3, line: 2)"};
    for (std::size_t i = 0; i < cellsNamed.size(); ++i) {
        EXPECT_NE(trace.lines()[i].find("collision: cell " + cellsNamed[i]), std::string::npos)
            << trace.lines()[i];
        EXPECT_NE(trace.lines()[i].find("outside the layer (4 x 2)"), std::string::npos)
            << trace.lines()[i];
    }
}

// A layer the level does not have: its commands are skipped with one trace
// line naming it; the other layers are written.
TEST_F(TilemapUpdateSystemTest, UnknownLayerIsSkipped) {
    test::TraceCapture trace;
    update({{"roof", {{0, 0, nullptr}, {1, 0, nullptr}}}, {"props_under", {{0, 0, tile(2)}}}});
    engine.update(0.1);
    EXPECT_EQ(cells(*props), "2...\n....\n");
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("roof: no tile layer of that name, 2 cells not written"),
              std::string::npos)
        << trace.lines()[0];
}

} // namespace
