#include "src/ecs/components/Record.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;

// cur_cmps is a copy of the entity's component map taken at construction: the
// same component objects in a map of its own.
TEST(Record, CopiesTheComponentMapAtConstruction) {
    auto unit = std::make_shared<ecs::Entity>();
    auto speed = std::make_shared<Speed>(50);
    unit->add({speed});
    auto record = std::make_shared<Record>(*unit);
    auto pos = std::make_shared<Pos>();
    unit->add({pos, record}); // given together with the Record: not in the copy

    EXPECT_EQ(record->cur_cmps.size(), 1u);
    EXPECT_EQ(record->cur_cmps.get(Speed::classKey()), speed);
    EXPECT_FALSE(record->cur_cmps.contains(Pos::classKey()));
    EXPECT_FALSE(record->cur_cmps.contains(Record::classKey()));

    record->cur_cmps.erase(Speed::classKey());
    EXPECT_EQ(unit->get<Speed>(), speed);
    unit->remove_cls<Pos>();
    EXPECT_TRUE(record->cur_cmps.empty());

    EXPECT_TRUE(record->updates->empty());
    EXPECT_TRUE(record->add.empty());
}

TEST(Record, PlaySharesTheRecording) {
    const Record record(ecs::Entity{});
    const Play play(record.updates);
    record.updates->push_back(std::nullopt);
    EXPECT_EQ(play.data, record.updates);
    EXPECT_EQ(play.data->size(), 1u);
    EXPECT_EQ(play.next, 0);
}

} // namespace
