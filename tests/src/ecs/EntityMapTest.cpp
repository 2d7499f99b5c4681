#include "src/ecs/EntityMap.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// The map against a plain set of IDs while entities leave and come back in
// every order (the holes they leave, closed up when the map is walked): the
// same IDs in the same order, found or not found alike, through every way of
// reading the map, also between the changes of a walk.
TEST(EntityMap, MatchesASetOfIdsWhateverLeavesAndComesBack) {
    ecs::Engine engine;
    std::vector<std::shared_ptr<ecs::Entity>> all;
    for (int i = 0; i < 300; ++i) {
        all.push_back(std::make_shared<ecs::Entity>());
    }
    std::set<std::int32_t> expected;
    std::mt19937 rng(7);
    const auto check = [&](const char* when) {
        const ecs::EntityMap& map = engine.ent_map();
        ASSERT_EQ(map.size(), expected.size()) << when;
        for (const auto& e : all) {
            const bool in = expected.count(e->ID) != 0;
            ASSERT_EQ(map.contains(e->ID), in) << when;
            ASSERT_EQ(map.find(e->ID), in ? e.get() : nullptr) << when;
            ASSERT_EQ(map.get(e->ID), in ? e : nullptr) << when;
        }
        std::vector<std::int32_t> walked;
        for (const auto slot : map) {
            ASSERT_EQ(slot.entity->ID, slot.id);
            walked.push_back(slot.id);
        }
        ASSERT_EQ(walked, std::vector<std::int32_t>(expected.begin(), expected.end())) << when;
        std::vector<std::int32_t> snapped;
        for (const ecs::Entity& e : ecs::Snapshot(map)) {
            snapped.push_back(e.ID);
        }
        ASSERT_EQ(snapped, walked) << when;
    };
    for (int round = 0; round < 40; ++round) {
        // Mostly leaving in some rounds, mostly coming back in others.
        const int leave = round % 3 == 0 ? 90 : 30;
        for (int step = 0; step < 60; ++step) {
            const auto& e = all[rng() % all.size()];
            if (static_cast<int>(rng() % 100) < leave) {
                engine.removeEntities({e});
                expected.erase(e->ID);
            } else {
                engine.addEntities({e});
                expected.insert(e->ID);
            }
            if (step % 20 == 0) {
                // Looked up between the changes, without a walk.
                ASSERT_EQ(engine.ent_map().size(), expected.size());
                ASSERT_EQ(engine.ent_map().contains(e->ID), expected.count(e->ID) != 0);
            }
        }
        check("after a round");
    }
}

} // namespace
