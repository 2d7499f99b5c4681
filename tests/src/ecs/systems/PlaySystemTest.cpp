#include "src/ecs/systems/PlaySystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"

#include "tests/src/ecs/Probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::testing::Probe;

// A replayed entity with a position and a heading, in an engine whose only
// system is the replay.
struct Replayed {
    ecs::Engine engine;
    std::shared_ptr<ecs::systems::PlaySystem> system = std::make_shared<ecs::systems::PlaySystem>();
    std::shared_ptr<Recording> data = std::make_shared<Recording>();
    std::shared_ptr<Play> play = std::make_shared<Play>(data);
    std::shared_ptr<ecs::Entity> ghost = std::make_shared<ecs::Entity>();
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(0, 0);
    std::shared_ptr<Direction> dir = std::make_shared<Direction>(0, 0);

    explicit Replayed(bool withPosAndDir = true) {
        engine.addSystems({system});
        if (withPosAndDir) {
            ghost->add({pos, dir});
        }
        ghost->add({play});
        engine.addEntities({ghost});
    }

    void record(std::vector<Update> entry) { data->push_back(std::move(entry)); }
    void frame() { engine.update(1.0 / 60); }
};

TEST(PlaySystem, PositionAndDirectionWithoutTouchingPrev) {
    Replayed r;
    r.pos->prev = morv::geom::Vec{7, 7};
    r.record({Update::POS(3, 4), Update::DIR(0, -1)});
    r.frame();
    EXPECT_EQ(r.pos->x, 3);
    EXPECT_EQ(r.pos->y, 4);
    EXPECT_EQ(r.pos->prev->x, 7);
    EXPECT_EQ(r.dir->dy, -1);
    EXPECT_EQ(r.dir->prev.dy, 0);
    EXPECT_EQ(r.play->next, 1);
}

// Values that cannot be applied are skipped, and the replay goes on: a null
// entry, a position or heading for an entity without one, a RUN without a
// function.
TEST(PlaySystem, SkipsWhatCannotBeApplied) {
    Replayed r(false);
    int runs = 0;
    r.data->push_back(std::nullopt);
    r.record({Update::POS(3, 4), Update::DIR(1, 0), Update::RUN(nullptr),
              Update::RUN([&] { ++runs; }), Update::SPAWN(nullptr)});
    r.frame();
    r.frame();
    EXPECT_EQ(r.play->next, 2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(r.ghost->has<Pos>());
    EXPECT_FALSE(r.ghost->has<Remove>());
}

// The values of an entry are applied in their order.
TEST(PlaySystem, AppliesInEntryOrder) {
    Replayed r;
    std::string order;
    auto sound = std::make_shared<Sound>("pew");
    r.record({Update::RUN([&] { order += "a"; }), Update::ADD_CMPS({sound}),
              Update::RUN([&] { order += r.ghost->has<Sound>() ? "+" : "-"; }),
              Update::RM_CMPS({std::make_shared<Sound>("other")}),
              Update::RUN([&] { order += r.ghost->has<Sound>() ? "+" : "-"; })});
    r.frame();
    EXPECT_EQ(order, "a+-");
}

// ADD_CMPS adds the very objects, with their listeners and at once into the
// systems' member sets; REMOVE tags the entity.
TEST(PlaySystem, AddsRecordedObjectsAndTags) {
    Replayed r;
    auto speed = std::make_shared<Speed>(250);
    int heard = 0;
    r.ghost->when_added<Speed>([&](const std::shared_ptr<Speed>& s) {
        EXPECT_EQ(s, speed);
        ++heard;
    });
    auto speeds = std::make_shared<Probe>(ecs::classes<Speed>());
    r.engine.addSystems({speeds});
    r.record({Update::ADD_CMPS({speed}), Update::REMOVE()});
    r.frame();
    EXPECT_EQ(r.ghost->get<Speed>(), speed);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(speeds->visited, std::vector<std::int32_t>{r.ghost->ID});
    EXPECT_TRUE(r.ghost->has<Remove>());
}

// After its last entry the entity tags itself, and `next` stays; a recording
// of 0 entries (or none at all) does so in the first frame.
TEST(PlaySystem, TagsItselfAfterLastEntry) {
    Replayed r;
    r.record({Update::POS(1, 1)});
    r.frame();
    EXPECT_FALSE(r.ghost->has<Remove>());
    r.frame();
    EXPECT_TRUE(r.ghost->has<Remove>());
    EXPECT_EQ(r.play->next, 1);

    Replayed empty;
    empty.frame();
    EXPECT_TRUE(empty.ghost->has<Remove>());
    EXPECT_EQ(empty.play->next, 0);

    Replayed none;
    none.play->data = nullptr;
    none.frame();
    EXPECT_TRUE(none.ghost->has<Remove>());
}

// A `next` rewound below 0 counts frames without changes up to the first entry.
TEST(PlaySystem, NegativeNextWaits) {
    Replayed r;
    r.record({Update::POS(9, 9)});
    r.play->next = -2;
    r.frame();
    r.frame();
    EXPECT_EQ(r.pos->x, 0);
    EXPECT_EQ(r.play->next, 0);
    r.frame();
    EXPECT_EQ(r.pos->x, 9);
}

// A spawned entity is registered with the replaying engine: the systems after
// the replay visit it in the same frame, those before it from the next frame.
TEST(PlaySystem, SpawnRegistersWithItsEngine) {
    ecs::Engine engine;
    auto before = std::make_shared<Probe>(ecs::classes<Sound>());
    auto after = std::make_shared<Probe>(ecs::classes<Sound>());
    engine.addSystems({before, std::make_shared<ecs::systems::PlaySystem>(), after});
    auto shot = std::make_shared<ecs::Entity>();
    shot->add({std::make_shared<Sound>("pew")});
    auto data = std::make_shared<Recording>();
    data->push_back(std::vector{Update::SPAWN(shot)});
    auto ghost = std::make_shared<ecs::Entity>();
    ghost->add({std::make_shared<Play>(data)});
    engine.addEntities({ghost});

    engine.update(0.1);
    EXPECT_EQ(shot->engine(), &engine);
    EXPECT_TRUE(before->visited.empty());
    EXPECT_EQ(after->visited, std::vector<std::int32_t>{shot->ID});
    engine.update(0.1);
    EXPECT_EQ(before->visited, std::vector<std::int32_t>{shot->ID});
}

// A unit replayed in two levels at once (the outgoing one still runs under
// the iris) replays only in the one that registered it last, from wherever
// that one rewound it; the older one leaves it standing.
TEST(PlaySystem, ReplaysOnlyInTheEngineThatRegisteredItLast) {
    Replayed older;
    older.record({Update::POS(1, 0)});
    older.record({Update::POS(2, 0)});
    older.record({Update::POS(3, 0)});
    older.frame();
    ASSERT_EQ(older.pos->x, 1);

    ecs::Engine newer;
    newer.addSystems({std::make_shared<ecs::systems::PlaySystem>()});
    older.play->next = 0;
    newer.addEntities({older.ghost});
    older.frame();
    older.frame();
    EXPECT_EQ(older.play->next, 0);
    EXPECT_EQ(older.pos->x, 1);
    newer.update(1.0 / 60);
    EXPECT_EQ(older.play->next, 1);
    EXPECT_EQ(older.pos->x, 1);
    newer.update(1.0 / 60);
    EXPECT_EQ(older.pos->x, 2);
}

// What an entry runs may change the recording it came from (here it grows
// past its capacity) or take the Play off; the entry still finishes.
TEST(PlaySystem, EntryMayChangeItsRecording) {
    Replayed r;
    r.record({Update::RUN([&] {
                  for (int i = 0; i < 100; ++i) {
                      r.data->push_back(std::nullopt);
                  }
                  r.ghost->remove_cls<Play>();
              }),
              Update::POS(5, 6)});
    r.frame();
    EXPECT_EQ(r.pos->x, 5);
    EXPECT_EQ(r.play->next, 1);
    EXPECT_FALSE(r.ghost->has<Play>());
}

} // namespace
