// The health bar, damage and health systems together, in their frame order,
// with removal before them as in a level.

#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/systems/DamageSystem.h"
#include "src/ecs/systems/HealthBarSystem.h"
#include "src/ecs/systems/HealthSystem.h"
#include "src/ecs/systems/RemoveSystem.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::DamageSystem;
using ecs::systems::HealthBarSystem;
using ecs::systems::HealthSystem;
using ecs::systems::RemoveSystem;
using small_engine::install;

class LifeSystemsTest : public ::testing::Test {
protected:
    // An entity with the health and a health bar, counting its Death tags.
    std::shared_ptr<ecs::Entity> mortal(std::shared_ptr<Health> health) {
        auto e = std::make_shared<ecs::Entity>();
        e->add({health, bar});
        e->when_added<Death>([this](const std::shared_ptr<Death>&) { ++deaths; });
        engine.addEntities({e});
        return e;
    }

    ecs::Engine engine;
    std::shared_ptr<RemoveSystem> removal = install<RemoveSystem>(engine);
    std::shared_ptr<HealthBarSystem> bars = install<HealthBarSystem>(engine);
    std::shared_ptr<DamageSystem> damage = install<DamageSystem>(engine);
    std::shared_ptr<HealthSystem> health = install<HealthSystem>(engine);
    std::shared_ptr<HealthBar> bar = std::make_shared<HealthBar>();
    int deaths = 0;
};

// Damage 5 on health 3: current 0, prev 3, and the death tag in that frame.
TEST_F(LifeSystemsTest, LethalDamageGivesOneDeathInThatFrame) {
    auto h = std::make_shared<Health>(10, 3);
    auto e = mortal(h);
    e->add({std::make_shared<Damage>(5)});
    engine.update(0.1);
    EXPECT_EQ(h->current, 0);
    EXPECT_EQ(h->prev, 3);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(e->has<Death>());
    EXPECT_FALSE(e->has<Damage>());
    EXPECT_EQ(bar->time, 3);
}

// Only the last damage added before the pass counts.
TEST_F(LifeSystemsTest, TwoHitsInAFrameOnlyTheLastCounts) {
    auto h = std::make_shared<Health>(50);
    auto e = mortal(h);
    e->add({std::make_shared<Damage>(5)});
    e->add({std::make_shared<Damage>(25)});
    engine.update(0.1);
    EXPECT_EQ(h->current, 25);
    EXPECT_EQ(h->prev, 50);
    EXPECT_EQ(deaths, 0);
}

// A damage of 0 shows the bar for 3 s and makes prev equal to current; the bar
// then counts down to exactly 0, and the next damage restarts it.
TEST_F(LifeSystemsTest, AnyDamageShowsTheBarForThreeSeconds) {
    auto h = std::make_shared<Health>(20);
    auto e = mortal(h);
    e->add({std::make_shared<Damage>(0)});
    engine.update(0.5);
    EXPECT_EQ(h->current, 20);
    EXPECT_EQ(h->prev, 20);
    EXPECT_EQ(bar->time, 3);
    engine.update(1);
    EXPECT_EQ(bar->time, 2);
    engine.update(2.5);
    EXPECT_EQ(bar->time, 0);
    engine.update(1);
    EXPECT_EQ(bar->time, 0);
    e->add({std::make_shared<Damage>(1)});
    engine.update(1);
    EXPECT_EQ(bar->time, 3);
}

// A health of 0 from the start never dies; a hit on a health already at 0 sets
// both to 0 and brings no second death.
TEST_F(LifeSystemsTest, NoDeathWithoutAChangeToZero) {
    auto none = std::make_shared<Health>(0);
    auto e = mortal(none);
    e->add({std::make_shared<Damage>(5)});
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(deaths, 0);

    auto h = std::make_shared<Health>(10, 0);
    auto dead = mortal(h);
    dead->add({std::make_shared<Damage>(5)});
    engine.update(0.1);
    EXPECT_EQ(h->current, 0);
    EXPECT_EQ(h->prev, 0);
    EXPECT_EQ(deaths, 0);
}

// A full health without a given current starts with prev 0 and never reads as
// a death while above 0.
TEST_F(LifeSystemsTest, FullHealthIsNotADeath) {
    auto h = std::make_shared<Health>(10);
    mortal(h);
    engine.update(0.1);
    EXPECT_EQ(deaths, 0);
}

// The dying entity's listener tags it for removal (as knights and gates do):
// the death comes in exactly one frame and the entity leaves in the next.
TEST_F(LifeSystemsTest, DeathTaggedForRemovalComesOnce) {
    auto h = std::make_shared<Health>(5);
    auto e = mortal(h);
    e->when_added<Death>(
        [e = e.get()](const std::shared_ptr<Death>&) { e->add({std::make_shared<Remove>()}); });
    e->add({std::make_shared<Damage>(5)});
    engine.update(0.1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(engine.ent_map().contains(e->ID));
    engine.update(0.1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(engine.ent_map().contains(e->ID));
}

} // namespace
