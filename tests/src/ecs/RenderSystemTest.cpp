/*
 * Checks that Engine::render runs each render system, in the order the systems were added, over
 * its members, here the entities with a Pos. The same frame buffer object is passed to every call.
 */
#include "src/ecs/RenderSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"

#include "morv/FrameBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;

class Painter : public ecs::RenderSystem {
public:
    Painter(std::string tag, std::string& log)
        : RenderSystem(ecs::classes<Pos>()), tag_(std::move(tag)), log_(log) {}

    void renderEntity(ecs::Entity& e, morv::FrameBuffer& target) override {
        // IDs are logged relative to a's ID, so the log does not depend on the global ID counter.
        log_ += tag_ + std::to_string(e.ID - first) + ";";
        targets.push_back(&target);
    }

    std::int32_t first = 0;
    std::vector<const morv::FrameBuffer*> targets;

private:
    std::string tag_;
    std::string& log_;
};

TEST(RenderSystem, RenderRunsEachSystemOverItsMembersWithTheTargetUnchanged) {
    ecs::Engine engine;
    std::string log;
    auto back = std::make_shared<Painter>("back", log);
    auto front = std::make_shared<Painter>("front", log);
    engine.addSystems({back, front});
    auto a = std::make_shared<ecs::Entity>();
    auto b = std::make_shared<ecs::Entity>();
    auto unplaced = std::make_shared<ecs::Entity>();
    a->add({std::make_shared<Pos>()});
    b->add({std::make_shared<Pos>()});
    // Added as b, unplaced, a, yet logged as a then b, so members are visited here in ID order;
    // unplaced has no Pos and is skipped.
    engine.addEntities({b, unplaced, a});
    back->first = front->first = a->ID;

    morv::FrameBuffer frame(4, 4);
    engine.render(frame);
    EXPECT_EQ(log, "back0;back1;front0;front1;");
    EXPECT_EQ(back->targets, (std::vector<const morv::FrameBuffer*>{&frame, &frame}));
}

} // namespace
