/*
 * Pins down IndexMap. A key never written reads back as itself, and a write through arrayWrite or
 * set replaces only its own key. Copies are independent. A stamp identifies a map's contents and
 * changes on each write, even of an equal value, and on copy or move.
 */
#include "morv/IndexMap.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(IndexMap, UnmappedKeysReadAsThemselves) {
    morv::IndexMap map = morv::IndexMap::_new();
    EXPECT_TRUE(map.empty());
    for (int key : {-5, 0, 1, 255, 256, 100000}) {
        EXPECT_EQ(map.get(key), key);
        EXPECT_FALSE(map.has(key));
    }
}

TEST(IndexMap, WritesReplaceOnlyTheirKey) {
    morv::IndexMap map;
    map.arrayWrite(0, 7);
    map.arrayWrite(3, 0);
    map.arrayWrite(300, 9);
    // Negative and large keys are stored like any other.
    map.arrayWrite(-1, 4);
    map.arrayWrite(3, 5); // rewrite
    EXPECT_EQ(map.get(0), 7);
    EXPECT_EQ(map.get(3), 5);
    EXPECT_EQ(map.get(300), 9);
    EXPECT_EQ(map.get(-1), 4);
    EXPECT_EQ(map.get(4), 4);
    EXPECT_TRUE(map.has(0));
    EXPECT_FALSE(map.empty());

    morv::IndexMap copy = map;
    copy.arrayWrite(0, 1);
    EXPECT_EQ(map.get(0), 7) << "copies are independent";
    EXPECT_EQ(copy.get(300), 9);
}

// What a drawing was made through is known unchanged by its stamp alone: every
// write, copy and move gives a new one, and no two maps share one.
TEST(IndexMap, StampsChangeWithEveryWriteAndAreNeverShared) {
    morv::IndexMap map;
    morv::IndexMap other;
    EXPECT_NE(map.stamp(), other.stamp());
    const auto before = map.stamp();
    EXPECT_EQ(map.stamp(), before) << "reading keeps it";
    map.get(3);
    map.has(3);
    EXPECT_EQ(map.stamp(), before);
    map.set(3, 4);
    EXPECT_NE(map.stamp(), before);
    map.set(3, 4);
    const auto rewritten = map.stamp();
    morv::IndexMap copy = map;
    EXPECT_NE(copy.stamp(), rewritten);
    EXPECT_EQ(map.stamp(), rewritten);
    other = map;
    EXPECT_NE(other.stamp(), rewritten);
    // Moving gives both the destination and the moved-from source fresh stamps, different from
    // each other.
    morv::IndexMap moved = std::move(map);
    EXPECT_NE(moved.stamp(), rewritten);
    EXPECT_NE(map.stamp(), rewritten);
    EXPECT_NE(map.stamp(), moved.stamp());
    other = std::move(moved);
    EXPECT_NE(other.stamp(), moved.stamp());
    // Move assignment carries the mapping across.
    EXPECT_EQ(other.get(3), 4);
}

} // namespace
