/*
 * Checks that an entity's self-reference locks to its owning shared pointer while it lives, then
 * reports expired and locks to null, and that a default ref also locks to null.
 */
#include "src/ecs/EntityRef.h"

#include "src/ecs/Entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Marker : public ecs::Entity {
public:
    Marker() : self(*this) {}
    ecs::EntityRef<Marker> self;
};

TEST(EntityRef, ReachesTheEntityWhileItLivesAndNothingAfterwards) {
    auto owned = std::make_shared<Marker>();
    const ecs::EntityRef<Marker> ref = owned->self;
    EXPECT_EQ(ref.lock(), owned);
    owned.reset();
    EXPECT_TRUE(ref.expired());
    EXPECT_EQ(ref.lock(), nullptr);
    EXPECT_EQ(ecs::EntityRef<>().lock(), nullptr);
}

TEST(EntityRef, IsEmptyForAnEntityNotHeldByASharedPointer) {
    const Marker onStack;
    // A ref on an entity that no shared pointer ever owned is not reported expired, yet it locks
    // to null.
    EXPECT_FALSE(onStack.self.expired());
    EXPECT_EQ(onStack.self.lock(), nullptr);
}

} // namespace
