#include "src/ecs/systems/HitSystem.h"

#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::HitSystem;
using small_engine::install;
using small_engine::spawn;

// One call of a hitter's callback: who hit whom, and the overlap.
struct Hit {
    std::int32_t hitter;
    std::int32_t hit;
    double ox, oy;
    bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& h) {
    return out << h.hitter << " hit " << h.hit << " (" << h.ox << ", " << h.oy << ")";
}

class HitSystemTest : public ::testing::Test {
protected:
    // A 10 x 10 box at (x, y) whose callback logs its hits (and runs `then`).
    std::shared_ptr<ecs::Entity> box(HitGroup group, std::vector<HitGroup> hits, double x, double y,
                                     std::function<void(ecs::Entity&)> then = nullptr,
                                     bool withCallback = true) {
        auto e = std::make_shared<ecs::Entity>();
        Hitbox::Callback cb = nullptr;
        if (withCallback) {
            cb = [this, self = e.get(), then](ecs::Entity& other, double ox, double oy) {
                hitLog.push_back({self->ID, other.ID, ox, oy});
                if (then) {
                    then(other);
                }
            };
        }
        e->add({std::make_shared<Pos>(x, y),
                std::make_shared<Hitbox>(group, std::move(hits), 10, 10, 0, 0, cb)});
        engine.addEntities({e});
        return e;
    }

    ecs::Engine engine;
    std::shared_ptr<HitSystem> system = install<HitSystem>(engine);
    std::vector<Hit> hitLog;
};

// Only a box whose `hits` lists the other's group acts, and never on its own
// group; the overlap points from the hit box toward the hitter's.
TEST_F(HitSystemTest, OnlyAcrossGroupsInHits) {
    using G = HitGroup;
    auto bullet = box(G::PLAYER, {G::ENEMY}, 0, 0);
    auto knight = box(G::ENEMY, {G::PLAYER}, 6, 0);
    auto other = box(G::ENEMY, {G::PLAYER, G::ENEMY}, 0, 3);   // same group as knight
    auto arrow = box(G::ENEMY_PROJECTILE, {G::PLAYER}, 0, -4); // hits the bullet
    auto shell = box(G::PLAYER_PROJECTILE, {}, 3, 3);          // hits nothing
    engine.update(0.1);
    const std::vector<Hit> expected = {
        // bullet's visit: the hitters that list PLAYER
        {knight->ID, bullet->ID, 4, 0},
        {other->ID, bullet->ID, 0, 7},
        {arrow->ID, bullet->ID, 0, -6},
        // knight's visit
        {bullet->ID, knight->ID, -4, 0},
        // other's visit
        {bullet->ID, other->ID, 0, -7},
    };
    EXPECT_EQ(hitLog, expected);
    (void)shell;
}

// Edges that only touch hit with an overlap of 0; a gap does not.
TEST_F(HitSystemTest, TouchingBoxesHit) {
    auto bullet = box(HitGroup::PLAYER, {HitGroup::ENEMY}, 0, 0);
    auto knight = box(HitGroup::ENEMY, {}, 10, 0);
    // Just beyond touching, to the right and below.
    auto right = box(HitGroup::ENEMY, {}, std::nextafter(10.0, 20.0), 0);
    auto below = box(HitGroup::ENEMY, {}, 0, std::nextafter(10.0, 20.0));
    engine.update(0.1);
    ASSERT_EQ(hitLog.size(), 1u);
    EXPECT_EQ(hitLog[0].hit, knight->ID);
    EXPECT_EQ(hitLog[0].ox, 0);
    EXPECT_EQ(hitLog[0].oy, 0);
    (void)bullet;
    (void)right;
    (void)below;
}

TEST_F(HitSystemTest, ShiftMovesTheBox) {
    auto bullet = box(HitGroup::PLAYER, {HitGroup::ENEMY}, 0, 0);
    auto knight = box(HitGroup::ENEMY, {}, 0, 30);
    knight->get<Hitbox>()->shift = {0, -22};
    engine.update(0.1);
    ASSERT_EQ(hitLog.size(), 1u);
    EXPECT_EQ(hitLog[0], (Hit{bullet->ID, knight->ID, 0, -2}));
}

// A hitter without a callback is passed over silently; the other direction of
// the pair is still tested. A hit repeats every frame the boxes overlap.
TEST_F(HitSystemTest, EmptyCallbackIsSkippedAndHitsRepeat) {
    auto knight = box(HitGroup::ENEMY, {HitGroup::PLAYER}, 0, 0, nullptr, false);
    auto bullet = box(HitGroup::PLAYER, {HitGroup::ENEMY}, 1, 1);
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(hitLog,
              (std::vector<Hit>{{bullet->ID, knight->ID, 0, 9}, {bullet->ID, knight->ID, 0, 9}}));
    (void)knight;
}

// A projectile over two enemies calls back for both in one frame, though its
// first callback tags it for removal.
TEST_F(HitSystemTest, ProjectileHitsTwoEnemiesInOneFrame) {
    std::shared_ptr<ecs::Entity> bullet;
    bullet = box(HitGroup::PLAYER, {HitGroup::ENEMY}, 0, 0,
                 [&](ecs::Entity&) { bullet->add({std::make_shared<Remove>()}); });
    auto a = box(HitGroup::ENEMY, {}, 5, 0);
    auto b = box(HitGroup::ENEMY, {}, -5, 0);
    engine.update(0.1);
    ASSERT_EQ(hitLog.size(), 2u);
    EXPECT_EQ(hitLog[0].hit, a->ID);
    EXPECT_EQ(hitLog[1].hit, b->ID);
}

// Callbacks that unregister members or take their Hitbox or Pos away during
// the pass: such an entity takes no further part in the pass, as hit or as
// hitter, and nothing reads its old records. A knight is overlapped by two
// bullets; the first bullet's hit changes the knight and the second bullet,
// which also overlaps a second knight visited later.
TEST_F(HitSystemTest, MembersChangedByACallbackTakeNoFurtherPart) {
    using Change = std::function<void(ecs::Entity&)>;
    const Change unregister = [this](ecs::Entity& e) {
        engine.removeEntities({e.shared_from_this()});
    };
    const Change dropHitbox = [](ecs::Entity& e) { e.remove_cls<Hitbox>(); };
    const Change dropPos = [](ecs::Entity& e) { e.remove_cls<Pos>(); };
    const Change none = [](ecs::Entity&) {};
    // The knight's box replaced by one that hits nothing: its visit ends, the
    // old box is not tested again.
    const Change replaceHitbox = [](ecs::Entity& e) {
        e.add({std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{}, 10, 10)});
    };
    struct Row {
        std::string change;
        Change knight, second;
        bool secondHitsKnight2;
    };
    const std::vector<Row> rows = {
        {"both unregistered", unregister, unregister, false},
        {"both lose their Hitbox", dropHitbox, dropHitbox, false},
        {"both lose their Pos", dropPos, dropPos, false},
        {"knight's Hitbox replaced", replaceHitbox, none, true},
    };
    for (const Row& row : rows) {
        hitLog.clear();
        engine.removeEntities(engine.query({}));
        std::shared_ptr<ecs::Entity> second;
        auto knight = box(HitGroup::ENEMY, {HitGroup::PLAYER}, 0, 0);
        auto first = box(HitGroup::PLAYER, {HitGroup::ENEMY}, 1, 0, [&](ecs::Entity& hit) {
            row.knight(hit);
            row.second(*second);
        });
        second = box(HitGroup::PLAYER, {HitGroup::ENEMY}, -1, 0);
        auto knight2 = box(HitGroup::ENEMY, {}, -10, 0);
        engine.update(0.1);
        std::vector<Hit> expected = {{first->ID, knight->ID, 9, 0}};
        if (row.secondHitsKnight2) {
            expected.push_back({second->ID, knight2->ID, 1, 0});
        }
        EXPECT_EQ(hitLog, expected) << row.change;
    }
}

} // namespace
