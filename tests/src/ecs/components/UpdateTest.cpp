/*
 * Checks the Update value type: each factory yields its Kind, and the Kinds are numbered in
 * declaration order. as<Args>() returns the arguments of the matching kind, or null when asked for
 * another kind. A SPAWN also keeps a snapshot of its entity that can be restored after later
 * edits, and it has no snapshot for a null entity.
 */
#include "src/ecs/components/Update.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ecs::components::Update;

TEST(Update, KindsInDeclarationOrderWithTheirArguments) {
    auto shot = std::make_shared<ecs::Entity>();
    auto pos = std::make_shared<ecs::components::Pos>();
    const struct {
        Update value;
        Update::Kind kind;
        int index;
    } table[] = {
        {Update::POS(1, 2), Update::Kind::POS, 0},
        {Update::DIR(0, -1), Update::Kind::DIR, 1},
        {Update::SPAWN(shot), Update::Kind::SPAWN, 2},
        {Update::RUN(nullptr), Update::Kind::RUN, 3},
        {Update::REMOVE(), Update::Kind::REMOVE, 4},
        {Update::ADD_CMPS({pos}), Update::Kind::ADD_CMPS, 5},
        {Update::RM_CMPS({pos}), Update::Kind::RM_CMPS, 6},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.value.kind(), row.kind);
        // The casts pin down the enum numbering, so reordering Kind fails this test.
        EXPECT_EQ(static_cast<int>(row.value.kind()), row.index);
    }
    EXPECT_EQ(table[0].value.as<Update::PosArgs>()->y, 2);
    EXPECT_EQ(table[1].value.as<Update::DirArgs>()->dy, -1);
    EXPECT_EQ(table[2].value.as<Update::SpawnArgs>()->entity, shot);
    EXPECT_EQ(table[5].value.as<Update::AddCmpsArgs>()->components.front(), pos);
    // Asking a POS value for DirArgs gives null rather than misread arguments.
    EXPECT_EQ(table[0].value.as<Update::DirArgs>(), nullptr);
}

} // namespace

namespace {

// A SPAWN keeps its shot as it was when the value was made, for every replay.
TEST(Update, SpawnKeepsTheShotsStateWhenFired) {
    auto shot = std::make_shared<ecs::Entity>();
    auto pos = std::make_shared<ecs::components::Pos>(5, 6);
    shot->add({pos});
    const Update spawn = Update::SPAWN(shot);
    pos->y = -100;
    const auto* args = spawn.as<Update::SpawnArgs>();
    ASSERT_NE(args->fired, nullptr);
    // Restoring the snapshot puts y back to 6, although it was set to -100 after the SPAWN was
    // made.
    args->fired->restore(*shot);
    EXPECT_EQ(pos->y, 6);

    EXPECT_EQ(Update::SPAWN(nullptr).as<Update::SpawnArgs>()->fired, nullptr);
}

} // namespace
