/*
 * Checks Storage's typed getters. Missing keys and null values give the default or nullopt, and
 * stored values convert between number, text and bool. A put replaces the earlier value, and save
 * followed by restore into a new Storage brings nothing back.
 */
#include "morv/storage/Storage.h"

#include <gtest/gtest.h>

namespace {

using morv::storage::Storage;
using morv::storage::Value;

TEST(Storage, GettersFallBackForMissingAndNullValues) {
    Storage s;
    // Value{} holds std::monostate, which the getters treat like a missing key.
    s.put("nothing", Value{});
    EXPECT_FALSE(s.getBool("absent"));
    EXPECT_TRUE(s.getBool("absent", true));
    EXPECT_EQ(s.getInt("nothing", 3), 3);
    EXPECT_EQ(s.getInt("nothing"), std::nullopt);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.get("nothing")));
    EXPECT_EQ(s.getString("absent"), std::nullopt);
}

TEST(Storage, ValuesComeBackAsPut) {
    Storage s;
    s.put("five", 5);
    s.put("half", 2.5);
    s.put("name", "kernal");
    s.put("flag", true);
    EXPECT_EQ(s.getString("five"), "5");
    EXPECT_EQ(s.getFloat("five", 1.5), 5.0);
    // 2.5 read as an integer gives 2.
    EXPECT_EQ(s.getInt("half"), 2);
    EXPECT_EQ(s.getString("half"), "2.5");
    EXPECT_EQ(s.getString("name"), "kernal");
    EXPECT_EQ(s.getString("flag"), "true");
    EXPECT_TRUE(s.getBool("flag"));
    // Text that is not a number falls back to the default.
    EXPECT_EQ(s.getInt("name", 9), 9) << "no number in a text";
    s.put("five", 6);
    EXPECT_EQ(s.getInt("five"), 6);
}

TEST(Storage, NothingSurvivesSaveAndRestore) {
    Storage s;
    s.put("k", 1);
    s.save();
    Storage next;
    next.restore();
    // The restored Storage holds nothing that was saved.
    EXPECT_TRUE(next.data.empty());
}

} // namespace
