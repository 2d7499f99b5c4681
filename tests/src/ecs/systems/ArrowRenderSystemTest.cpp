/*
 * Renders one arrow entity through ArrowRenderSystem into a 5 by 5 frame buffer and compares the
 * resulting picture with expected grids from a table. The draw helper builds a fresh engine for
 * each case. The scroll offset lets one case check that world y is shifted onto screen rows.
 */
#include "src/ecs/systems/ArrowRenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"

#include "morv/FrameBuffer.h"

#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace ecs::components;

std::string draw(double length, double x, double y, double dx, double dy, int32_t scrollY = 0) {
    ecs::Engine engine;
    engine.addSystems({std::make_shared<ecs::systems::ArrowRenderSystem>()});
    auto arrow = std::make_shared<ecs::Entity>();
    arrow->add({std::make_shared<Arrow>(length), std::make_shared<Pos>(x, y),
                std::make_shared<Direction>(dx, dy)});
    engine.addEntities({arrow});
    morv::FrameBuffer fb(5, 5);
    fb.scrollY = scrollY;
    engine.render(fb);
    return test::picture(fb);
}

// Colour 28 from the tail up to the head, the head's own pixel excluded.
TEST(ArrowRenderSystem, LineFromTailUpToHead) {
    // Flying up from (2, 1) with length 3 fills rows 2 to 4 of column 2, leaving the head's row
    // empty. With scrollY -10, world y 11 maps to row 1 and gives the same picture. The diagonal
    // draws (0,0), (1,1) and (2,2) but not (3,3). A zero direction draws nothing.
    const struct {
        const char* what;
        double length, x, y, dx, dy;
        int32_t scrollY;
        std::string picture;
    } table[] = {
        {"flying up: the 3 pixels below it", 3, 2, 1, 0, -1, 0,
         test::grid({".....", ".....", "..s..", "..s..", "..s.."})},
        {"flying right", 2, 3.9, 0.5, 1, 0, 0,
         test::grid({".ss..", ".....", ".....", ".....", "....."})},
        {"diagonal", 3, 3, 3, 1, 1, 0, test::grid({"s....", ".s...", "..s..", ".....", "....."})},
        {"through the scroll", 3, 2, 11, 0, -1, -10,
         test::grid({".....", ".....", "..s..", "..s..", "..s.."})},
        {"standing still", 3, 2, 2, 0, 0, 0,
         test::grid({".....", ".....", ".....", ".....", "....."})},
    };
    for (const auto& row : table) {
        EXPECT_EQ(draw(row.length, row.x, row.y, row.dx, row.dy, row.scrollY), row.picture)
            << row.what;
    }
}

} // namespace
