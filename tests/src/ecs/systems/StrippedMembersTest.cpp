// A replayed unit is registered with the engines of several levels; a
// component taken off through the newest engine leaves it listed by the
// systems of the older one. The recording, replay, particle and drawing
// systems pass over such a member: nothing recorded, replayed, emitted, drawn
// or called.

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Render.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/systems/ArrowRenderSystem.h"
#include "src/ecs/systems/HealthRenderSystem.h"
#include "src/ecs/systems/ParticlesUpdateSystem.h"
#include "src/ecs/systems/PlaySystem.h"
#include "src/ecs/systems/RecordSystem.h"
#include "src/ecs/systems/RenderRenderSystem.h"
#include "src/ecs/systems/SpriteRenderSystem.h"
#include "src/ecs/systems/TilemapRenderSystem.h"

#include "morv/FrameBuffer.h"

#include "DrawFixture.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using namespace ecs::systems;

// Everything one case needs: the system under test, the components that make an entity one of its
// members, and the component classes to take off, one per case.
struct Built {
    std::shared_ptr<ecs::System> system;
    std::vector<std::shared_ptr<ecs::Component>> components;
    ecs::ComponentClasses strip;
};

struct Row {
    std::string name;
    // Called with the counter that the row's callbacks raise, so a case can check that nothing was
    // run or drawn.
    std::function<Built(int& calls)> build;
};

// The sprite map and the particle data are made once and captured by every build of their rows, so
// all cases of the particle row share one ParticlesData.
std::vector<Row> rows() {
    const auto sprites = systems_test::spriteMap({systems_test::sprite("s", {"a"})});
    const auto particles = std::make_shared<ParticlesData>();
    return {
        {"RecordSystem",
         [](int&) {
             auto host = std::make_shared<ecs::Entity>();
             return Built{std::make_shared<RecordSystem>(),
                          {std::make_shared<Record>(*host), std::make_shared<Pos>()},
                          ecs::classes<Record>()};
         }},
        {"PlaySystem",
         [](int& calls) {
             auto data = std::make_shared<Recording>();
             // A recording of one frame whose only update runs the callback; replaying it would
             // raise `calls` to 1.
             data->push_back(std::vector{Update::RUN([&calls] { ++calls; })});
             return Built{std::make_shared<PlaySystem>(),
                          {std::make_shared<Play>(data)},
                          ecs::classes<Play>()};
         }},
        {"ParticlesUpdateSystem",
         [particles](int&) {
             // Both components are in the strip list, so the emitter is checked once without its
             // position and once without itself.
             return Built{std::make_shared<ParticlesUpdateSystem>(particles),
                          {std::make_shared<Pos>(), std::make_shared<ParticleEmitter>()},
                          ecs::classes<Pos, ParticleEmitter>()};
         }},
        {"TilemapRenderSystem",
         [sprites](int&) {
             // A 2 x 2 units layer with no cells, so any pixel drawn can only come from the
             // member's sprite at (1, 1).
             return Built{
                 std::make_shared<TilemapRenderSystem>(
                     TilemapRenderSystem::Layers{systems_test::layer("units", {"."}, 2, 2)},
                     sprites),
                 {std::make_shared<TilemapMob>(), std::make_shared<Sprite>("s"),
                  std::make_shared<Pos>(1, 1)},
                 ecs::classes<TilemapMob, Sprite, Pos>()};
         }},
        {"SpriteRenderSystem",
         [sprites](int&) {
             return Built{std::make_shared<SpriteRenderSystem>(sprites),
                          {std::make_shared<Pos>(1, 1), std::make_shared<SpriteRender>(),
                           std::make_shared<Sprite>("s")},
                          ecs::classes<Pos, SpriteRender, Sprite>()};
         }},
        {"ArrowRenderSystem",
         [](int&) {
             // An arrow at (1, 0) that points up, inside the 2 x 2 picture.
             return Built{std::make_shared<ArrowRenderSystem>(),
                          {std::make_shared<Arrow>(1), std::make_shared<Pos>(1, 0),
                           std::make_shared<Direction>(0, -1)},
                          ecs::classes<Arrow, Pos, Direction>()};
         }},
        {"HealthRenderSystem",
         [](int&) {
             auto bar = std::make_shared<HealthBar>();
             // The bar gets a time of 1 instead of its default value.
             bar->time = 1;
             return Built{std::make_shared<HealthRenderSystem>(),
                          {std::make_shared<BoundingBox>(0, 0, 1, 1), std::make_shared<Health>(1),
                           bar, std::make_shared<Pos>(1, 1)},
                          ecs::classes<BoundingBox, Health, HealthBar, Pos>()};
         }},
        {"RenderRenderSystem",
         [](int& calls) {
             // Drawing the member would run this callback and count it.
             return Built{std::make_shared<RenderRenderSystem>(),
                          {std::make_shared<Render>([&calls](morv::FrameBuffer&) { ++calls; })},
                          ecs::classes<Render>()};
         }},
    };
}

TEST(StrippedMembers, PassedOverWithoutEffect) {
    for (const Row& row : rows()) {
        // This first build only supplies the list of classes to take off; its counter is never
        // checked.
        int unused = 0;
        for (const ecs::ComponentKey strip : row.build(unused).strip) {
            int calls = 0;
            // Each case builds its own system and components, so a stripped class from an earlier
            // case never carries over.
            const Built built = row.build(calls);
            ecs::Engine older;
            ecs::Engine newer;
            // The system joins the older engine before the member does, so the member is listed by
            // it when the older engine takes it in.
            older.addSystems({built.system});
            auto member = std::make_shared<ecs::Entity>();
            member->add(built.components);
            older.addEntities({member});
            // The member is then registered with the newer engine too, and the component is taken
            // off after that; the older system must still list it, or the case tests nothing.
            newer.addEntities({member});
            member->remove_cls({strip});
            ASSERT_TRUE(built.system->ent_map().contains(member->ID)) << row.name;

            // Only the RecordSystem row starts with a Record; for every other row this cast gives
            // null and the check below is skipped.
            const auto record = std::dynamic_pointer_cast<Record>(built.components.front());
            morv::FrameBuffer fb(2, 2);
            // An update and a render both run, so update systems and drawing systems each get
            // their pass over the member.
            older.update(0.1);
            older.render(fb);
            EXPECT_EQ(calls, 0) << row.name << " without " << strip.name();
            // The picture starts empty; any pixel drawn by the stripped member would show here.
            EXPECT_EQ(test::picture(fb), "..\n..\n") << row.name << " without " << strip.name();
            if (record) {
                EXPECT_TRUE(record->updates->empty()) << row.name;
            }
            if (const auto particles =
                    std::dynamic_pointer_cast<ParticlesUpdateSystem>(built.system)) {
                // The particle data is shared across cases, so it must still be empty after each
                // one.
                EXPECT_TRUE(particles->data->particles.empty()) << strip.name();
            }
        }
    }
}

} // namespace
