#include "src/ecs/ComponentMap.h"

#include "src/ecs/components/Pos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ecs::components::Pos;

// A key of the first 64 is found through a table of places, which reaches
// the first 255 entries: one stored behind more entries than that is found
// by a search, and through the table again once earlier entries go; the
// entries keep the order they were stored in.
TEST(ComponentMap, EntriesBeyondTheTableOfPlacesAreFound) {
    const ecs::ComponentKey low = Pos::classKey();
    ASSERT_LT(low.index(), ecs::ComponentMap::MASK_BITS);
    std::vector<ecs::ComponentKey> keys;
    for (int i = 0; i < 300; ++i) {
        keys.push_back(ecs::ComponentKey::intern("tests.Place" + std::to_string(i)));
    }
    ecs::ComponentMap map;
    std::vector<std::shared_ptr<ecs::Component>> stored;
    for (const ecs::ComponentKey key : keys) {
        stored.push_back(std::make_shared<Pos>());
        map.set(key, stored.back());
    }
    const auto pos = std::make_shared<Pos>(1, 2);
    map.set(low, pos);
    EXPECT_EQ(map.peek(low), pos.get());
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(map.erase(keys[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(map.get(low), pos);
    EXPECT_EQ(map.peek(keys[0]), nullptr);
    for (std::size_t i = 100; i < keys.size(); ++i) {
        ASSERT_EQ(map.peek(keys[i]), stored[i].get()) << i;
    }
    std::vector<ecs::ComponentKey> order;
    for (const auto& entry : map) {
        order.push_back(entry.key);
    }
    std::vector<ecs::ComponentKey> expected(keys.begin() + 100, keys.end());
    expected.push_back(low);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(map.erase(low));
    EXPECT_EQ(map.peek(low), nullptr);
    EXPECT_FALSE(map.contains(low));
}

} // namespace
