#include "src/ecs/ChangeLog.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using ecs::ChangeLog;
using ecs::components::Pos;

// Every change of components or registration is heard, in order, even one
// that changes nothing; logs opened inside each other both hear what happens
// while both are open.
TEST(ChangeLog, HearsEveryChangeWhileOpen) {
    ecs::Engine engine;
    auto a = std::make_shared<ecs::Entity>();
    auto b = std::make_shared<ecs::Entity>();
    auto unregistered = std::make_shared<ecs::Entity>();
    a->add({std::make_shared<Pos>()});
    ChangeLog outer;
    engine.addEntities({a, b});
    a->remove_cls<Pos>();
    b->remove({});
    std::vector<std::int32_t> inner;
    {
        ChangeLog log;
        b->add({});
        engine.removeEntities({unregistered, a});
        inner = log.ids();
    }
    unregistered->add({std::make_shared<Pos>()});
    // A registered entity's change is heard from the entity and again from
    // the engine that re-proposes it.
    EXPECT_EQ(inner, (std::vector<std::int32_t>{b->ID, b->ID, a->ID}));
    EXPECT_EQ(outer.ids(), (std::vector<std::int32_t>{a->ID, b->ID, a->ID, a->ID, b->ID, b->ID,
                                                      b->ID, a->ID, unregistered->ID}));
}

} // namespace
