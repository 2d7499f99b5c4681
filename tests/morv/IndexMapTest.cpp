#include "morv/IndexMap.h"

#include <gtest/gtest.h>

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

} // namespace
