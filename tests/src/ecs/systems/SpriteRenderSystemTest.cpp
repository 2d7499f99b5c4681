#include "src/ecs/systems/SpriteRenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"

#include "morv/FrameBuffer.h"

#include "DrawFixture.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace ecs::components;
using ecs::systems::SpriteRenderSystem;
using systems_test::sprite;
using systems_test::spriteMap;

struct Overlay {
    std::shared_ptr<SpriteRenderSystem> system =
        std::make_shared<SpriteRenderSystem>(spriteMap({sprite("coin", {"ab", "cd"})}));
    ecs::Engine engine;

    Overlay() { engine.addSystems({system}); }

    std::shared_ptr<ecs::Entity> add(double x, double y, const std::string& name = "coin") {
        auto e = std::make_shared<ecs::Entity>();
        e->add({std::make_shared<Pos>(x, y), std::make_shared<SpriteRender>(),
                std::make_shared<Sprite>(name)});
        engine.addEntities({e});
        return e;
    }
};

// The frame buffer's scroll (as the map left it) applies to the sprite, which
// is not clipped at its level position: centred on x 6.5 it lies beyond the 4 pixels of
// the picture, yet the scroll of -4 brings it on screen. The scroll is left as
// it was found.
TEST(SpriteRenderSystem, DrawsThroughScrollAndRestoresIt) {
    Overlay overlay;
    overlay.add(6.5, 4.5);
    morv::FrameBuffer fb(4, 3);
    fb.scrollX = -4;
    fb.scrollY = -2;
    overlay.engine.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({
                                     "....",
                                     ".ab.",
                                     ".cd.",
                                 }));
    EXPECT_EQ(fb.scrollX, -4);
    EXPECT_EQ(fb.scrollY, -2);
}

TEST(SpriteRenderSystem, HonoursFlip) {
    Overlay overlay;
    overlay.add(1, 1)->get<Sprite>()->flip = {true, true};
    morv::FrameBuffer fb(2, 2);
    overlay.engine.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({"dc", "ba"}));
}

// A missing sprite name or a missing Sprite draws nothing and leaves the scroll.
TEST(SpriteRenderSystem, NothingToDrawLeavesPictureAndScroll) {
    Overlay overlay;
    overlay.add(1, 1, "no such sprite");
    auto bare = std::make_shared<ecs::Entity>();
    bare->add({std::make_shared<Pos>(1, 1), std::make_shared<SpriteRender>()});
    overlay.engine.addEntities({bare});
    ASSERT_EQ(overlay.system->ent_map().size(), 2u);
    morv::FrameBuffer fb(2, 2);
    fb.scrollX = 1;
    overlay.engine.render(fb);
    EXPECT_EQ(test::picture(fb), test::grid({"..", ".."}));
    EXPECT_EQ(fb.scrollX, 1);
}

// A picture whose every write fails: drawing into it raises an error.
class FailingPicture : public morv::FrameBuffer {
public:
    using FrameBuffer::FrameBuffer;
    morv::Bitmap& seti(int32_t, int32_t, int32_t, bool) override {
        throw std::runtime_error("write failed");
    }
};

// Drawing that fails passes its error on, and the scroll is still put back.
TEST(SpriteRenderSystem, ScrollRestoredWhenDrawingFails) {
    Overlay overlay;
    overlay.add(1, 8); // drawn at (1, 1) through the scroll
    FailingPicture fb(2, 2);
    fb.scrollY = -7;
    EXPECT_THROW(overlay.engine.render(fb), std::runtime_error);
    EXPECT_EQ(fb.scrollY, -7);
}

} // namespace
