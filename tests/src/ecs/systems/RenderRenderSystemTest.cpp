/*
 * Checks that rendering an engine that holds RenderRenderSystem calls each entity's Render
 * function with the frame buffer given to render. It also checks that a Render holding no function
 * is skipped, and that a function may remove its own Render while it runs and is then never called
 * again.
 */
#include "src/ecs/systems/RenderRenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Render.h"

#include "morv/FrameBuffer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ecs::components::Render;

TEST(RenderRenderSystem, CallsEachDrawingFunctionWithTheFrameBuffer) {
    ecs::Engine engine;
    engine.addSystems({std::make_shared<ecs::systems::RenderRenderSystem>()});
    morv::FrameBuffer fb(2, 2);
    int calls = 0;
    auto a = std::make_shared<ecs::Entity>();
    a->add({std::make_shared<Render>([&](morv::FrameBuffer& target) {
        EXPECT_EQ(&target, &fb);
        ++calls;
    })});
    // A Render without a function draws nothing.
    auto b = std::make_shared<ecs::Entity>();
    b->add({std::make_shared<Render>(nullptr)});
    engine.addEntities({a, b});
    // Drawing goes through render, not update; both entities are in the pass, and only a's
    // function can raise calls.
    engine.render(fb);
    EXPECT_EQ(calls, 1);
}

// A function may take its own Render off while it runs.
TEST(RenderRenderSystem, FunctionMayRemoveItsOwnRender) {
    ecs::Engine engine;
    engine.addSystems({std::make_shared<ecs::systems::RenderRenderSystem>()});
    auto e = std::make_shared<ecs::Entity>();
    ecs::EntityRef<> self(*e);
    int calls = 0;
    e->add({std::make_shared<Render>([self, &calls](morv::FrameBuffer& target) {
        self.lock()->remove_cls<Render>();
        target.seti(0, 0, 5);
        ++calls;
    })});
    engine.addEntities({e});
    morv::FrameBuffer fb(1, 1);
    engine.render(fb);
    // The second pass finds no Render on the entity, so calls stays 1, while the pixel written in
    // the first pass still reads 5.
    engine.render(fb);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fb.get(0, 0), 5);
}

} // namespace
