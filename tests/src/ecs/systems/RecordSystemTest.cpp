#include "src/ecs/systems/RecordSystem.h"

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"

#include "RecordingText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using systems_test::text;
using Lines = std::vector<std::string>;

// A unit with a position, a heading and a speed, recorded by one engine.
struct Recorded {
    ecs::Engine engine;
    std::shared_ptr<ecs::Entity> unit = std::make_shared<ecs::Entity>();
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(1, 2);
    std::shared_ptr<Direction> dir = std::make_shared<Direction>(0, 0);
    std::shared_ptr<Speed> speed = std::make_shared<Speed>(50);
    std::shared_ptr<Record> record;

    Recorded() {
        engine.addSystems({std::make_shared<ecs::systems::RecordSystem>()});
        unit->add({pos, dir, speed});
        record = std::make_shared<Record>(*unit);
        unit->add({record});
        engine.addEntities({unit});
    }

    Lines frame() {
        engine.update(1.0 / 60);
        return text(*record->updates);
    }
};

// One entry: the queued values (last queued first), the lost components, the
// gained ones, the position, the changed heading.
TEST(RecordSystem, EntryOrder) {
    Recorded r;
    auto first = std::make_shared<ecs::Entity>();
    auto second = std::make_shared<ecs::Entity>();
    r.record->add.push_back(Update::SPAWN(first));
    r.record->add.push_back(Update::SPAWN(second));
    r.unit->remove({r.speed});
    r.unit->add({std::make_shared<Sound>("dash")});
    r.dir->dx = 1;
    r.pos->x = 3;

    EXPECT_EQ(r.frame(), Lines{"SPAWN SPAWN RM_CMPS(Speed) ADD_CMPS(Sound) POS(3, 2) DIR(1, 0)"});
    const auto& entry = *r.record->updates->front();
    EXPECT_EQ(entry[0].as<Update::SpawnArgs>()->entity, second);
    EXPECT_EQ(entry[1].as<Update::SpawnArgs>()->entity, first);
    EXPECT_EQ(entry[2].as<Update::RmCmpsArgs>()->components.front(), r.speed);
    EXPECT_TRUE(r.record->add.empty());
}

// A unit standing still records its position every frame; no entry is empty.
TEST(RecordSystem, StandingStillRecordsPositionEachFrame) {
    Recorded r;
    r.frame();
    r.frame();
    EXPECT_EQ(r.frame(), (Lines{"POS(1, 2)", "POS(1, 2)", "POS(1, 2)"}));
}

TEST(RecordSystem, EntityWithoutPositionRecordsNullForQuietFrames) {
    ecs::Engine engine;
    engine.addSystems({std::make_shared<ecs::systems::RecordSystem>()});
    auto e = std::make_shared<ecs::Entity>();
    auto record = std::make_shared<Record>(*e);
    e->add({record});
    engine.addEntities({e});
    engine.update(0.1);
    e->add({std::make_shared<Sound>("coin")});
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(text(*record->updates), (Lines{"null", "ADD_CMPS(Sound)", "null"}));
}

// Components are compared by class between two passes: a component added and
// removed again in between, or replaced by another of its class, leaves no
// trace, and the one first seen stays the one the record holds.
TEST(RecordSystem, OnlyChangesOfClassBetweenPassesAreRecorded) {
    Recorded r;
    auto sound = std::make_shared<Sound>("pew");
    r.unit->add({sound});
    r.unit->remove({sound});
    r.unit->add({std::make_shared<Speed>(250)});
    EXPECT_EQ(r.frame(), Lines{"POS(1, 2)"});
    EXPECT_EQ(r.record->cur_cmps.get(Speed::classKey()), r.speed);
}

// A hit's damage is gained in its frame and, consumed later in that frame,
// lost in the next.
TEST(RecordSystem, DamageGainedThenLost) {
    Recorded r;
    auto damage = std::make_shared<Damage>(5);
    r.unit->add({damage});
    r.frame();
    r.unit->remove({damage});
    EXPECT_EQ(r.frame(), (Lines{"ADD_CMPS(Damage) POS(1, 2)", "RM_CMPS(Damage) POS(1, 2)"}));
}

// The Record is never recorded; a component added in the same call as the
// Record is gained in the first frame, those the unit had before never.
TEST(RecordSystem, RecordItselfNeverRecordedComponentsAddedWithItAre) {
    ecs::Engine engine;
    engine.addSystems({std::make_shared<ecs::systems::RecordSystem>()});
    auto unit = std::make_shared<ecs::Entity>();
    unit->add({std::make_shared<Speed>(50)});
    auto record = std::make_shared<Record>(*unit);
    unit->add({record, std::make_shared<Pos>(4, 5)});
    engine.addEntities({unit});
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(text(*record->updates), (Lines{"ADD_CMPS(Pos) POS(4, 5)", "POS(4, 5)"}));
}

// The heading is recorded when it differs from its previous value on either
// axis; a heading set as unchanged is not.
TEST(RecordSystem, DirectionOnlyWhenChanged) {
    const struct {
        double dx, dy, prevDx, prevDy;
        const char* entry;
    } table[] = {
        {1, 0, 1, 0, "POS(1, 2)"},
        {1, 0, 0, 0, "POS(1, 2) DIR(1, 0)"},
        {0, -1, 0, 0, "POS(1, 2) DIR(0, -1)"},
        {0.5, 0.5, 0.5, -0.5, "POS(1, 2) DIR(0.5, 0.5)"},
    };
    for (const auto& row : table) {
        Recorded r;
        r.dir->dx = row.dx;
        r.dir->dy = row.dy;
        r.dir->prev = {row.prevDx, row.prevDy};
        EXPECT_EQ(r.frame(), Lines{row.entry}) << row.entry;
    }
}

TEST(RecordSystem, NeedsRecord) {
    const ecs::systems::RecordSystem system;
    EXPECT_EQ(system.need_cmps(), ecs::classes<Record>());
}

} // namespace
