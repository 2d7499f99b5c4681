#include "src/ecs/systems/HitSystem.h"

#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "tests/src/ecs/systems/SmallEngine.h"
#include "tests/support/PairwisePasses.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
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

// The pass against the walk over every member (the reference): the same calls
// in the same order with the same arguments, in worlds built the same way,
// also while the callbacks change the members. Entities are named by the
// order the world made them in, the same in both worlds.
namespace broad_phase {

using G = HitGroup;
using test::Pairwise;

// A group drawn from an action's coordinate: its integer part's two low
// bits, and PLAYER for a value no int holds (NaN, infinities, 1e12).
HitGroup groupOf(double v) {
    const double whole = std::trunc(v);
    if (!(std::abs(whole) < 2147483648.0)) {
        return G::PLAYER;
    }
    return static_cast<HitGroup>(static_cast<int>(whole) & 3);
}

// What a callback does after logging its call, to `target`: 0 the hit
// entity, 1 the hitter, n >= 2 the (n - 2)-th entity made, cyclically.
struct Action {
    enum Kind {
        NONE,
        UNREGISTER,
        REGISTER,
        DROP_HITBOX,
        DROP_POS,
        REPLACE_HITBOX,
        REPLACE_POS,
        MOVE,
        RESHAPE,
        SPAWN,
        ELSEWHERE,
        NESTED_PASS,
        KINDS
    };
    Kind kind = NONE;
    int target = 0;
    double x = 0;
    double y = 0;
};

struct World;
using Build = std::function<void(World&)>;

struct World {
    explicit World(bool pairwise)
        : system(pairwise
                     ? std::shared_ptr<ecs::UpdateSystem>(std::make_shared<Pairwise<HitSystem>>())
                     : std::make_shared<HitSystem>()) {
        engine.addSystems({system});
    }

    int nameOf(const ecs::Entity& e) const {
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (made[i].get() == &e) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // A box whose callback logs its calls and then does the next action.
    std::shared_ptr<Hitbox> box(int self, HitGroup group, std::vector<HitGroup> hits, double w,
                                double h, double sx = 0, double sy = 0, bool calls = true) {
        Hitbox::Callback cb = nullptr;
        if (calls) {
            cb = [this, self](ecs::Entity& other, double ox, double oy) {
                log.push_back({self, nameOf(other), ox, oy});
                act(*made[static_cast<std::size_t>(self)], other);
            };
        }
        return std::make_shared<Hitbox>(group, std::move(hits), w, h, sx, sy, cb);
    }

    // A new entity with a Pos and a box, registered.
    std::shared_ptr<ecs::Entity> spawn(double x, double y, HitGroup group,
                                       std::vector<HitGroup> hits, double w = 10, double h = 10,
                                       bool calls = true) {
        auto e = std::make_shared<ecs::Entity>();
        const int self = static_cast<int>(made.size());
        made.push_back(e);
        e->add({std::make_shared<Pos>(x, y), box(self, group, std::move(hits), w, h, 0, 0, calls)});
        engine.addEntities({e});
        return e;
    }

    ecs::Entity& targetOf(const Action& action, ecs::Entity& hitter, ecs::Entity& hit) {
        if (action.target == 0) {
            return hit;
        }
        if (action.target == 1 || made.empty()) {
            return hitter;
        }
        return *made[static_cast<std::size_t>(action.target - 2) % made.size()];
    }

    void act(ecs::Entity& hitter, ecs::Entity& hit) {
        if (actions.empty()) {
            return;
        }
        const Action action = actions[calls++ % actions.size()];
        ecs::Entity& t = targetOf(action, hitter, hit);
        const std::shared_ptr<ecs::Entity> held = t.shared_from_this();
        // Changes in place to an entity other than the two of the call are
        // told to the pass by touching that entity.
        const bool third = &t != &hitter && &t != &hit;
        switch (action.kind) {
        case Action::UNREGISTER:
            engine.removeEntities({held});
            break;
        case Action::REGISTER:
            engine.addEntities({held});
            break;
        case Action::DROP_HITBOX:
            t.remove_cls<Hitbox>();
            break;
        case Action::DROP_POS:
            t.remove_cls<Pos>();
            break;
        case Action::REPLACE_HITBOX:
            t.add({box(nameOf(t), groupOf(action.x), {G::PLAYER, G::ENEMY}, 4 + std::abs(action.y),
                       6)});
            break;
        case Action::REPLACE_POS:
            t.add({std::make_shared<Pos>(action.x, action.y)});
            break;
        case Action::MOVE:
            if (Pos* p = t.peek<Pos>()) {
                p->x = action.x;
                p->y = action.y;
            }
            if (third) {
                t.add({});
            }
            break;
        case Action::RESHAPE:
            if (Hitbox* hb = t.peek<Hitbox>()) {
                hb->width = std::abs(action.x) * 3;
                hb->hits = {groupOf(action.y)};
                if (action.x < -5) {
                    hb->callback = nullptr;
                }
            }
            if (third) {
                t.add({});
            }
            break;
        case Action::SPAWN:
            // Spawns that overlap spawn more: a few are enough.
            if (made.size() < MOST_MADE) {
                spawn(action.x, action.y, static_cast<HitGroup>(calls & 3), {G::PLAYER, G::ENEMY});
            }
            break;
        case Action::ELSEWHERE:
            // Registered with another engine too, which alone hears of its
            // change from now on.
            elsewhere.addEntities({held});
            t.add({box(nameOf(t), G::ENEMY, {G::PLAYER}, 8, 8)});
            break;
        case Action::NESTED_PASS:
            // Each nested pass calls back as much as a pass: a few will do.
            if (depth == 0 && nested < MOST_NESTED) {
                ++nested;
                ++depth;
                system->update(0);
                --depth;
            }
            break;
        case Action::NONE:
        case Action::KINDS:
            break;
        }
    }

    static constexpr int MOST_NESTED = 3;
    static constexpr std::size_t MOST_MADE = 40;

    ecs::Engine engine;
    ecs::Engine elsewhere;
    std::shared_ptr<ecs::UpdateSystem> system;
    std::vector<std::shared_ptr<ecs::Entity>> made;
    std::vector<Action> actions;
    std::size_t calls = 0;
    int depth = 0;
    int nested = 0;
    std::vector<Hit> log;
};

// The calls of `frames` passes over the world `build` makes.
std::vector<Hit> calls(bool pairwise, const Build& build, int frames) {
    World world(pairwise);
    build(world);
    for (int f = 0; f < frames; ++f) {
        world.engine.update(0.1);
    }
    return world.log;
}

// Bit for bit, NaN included.
bool same(const std::vector<Hit>& a, const std::vector<Hit>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].hitter != b[i].hitter || a[i].hit != b[i].hit ||
            std::bit_cast<std::uint64_t>(a[i].ox) != std::bit_cast<std::uint64_t>(b[i].ox) ||
            std::bit_cast<std::uint64_t>(a[i].oy) != std::bit_cast<std::uint64_t>(b[i].oy)) {
            return false;
        }
    }
    return true;
}

std::string text(const std::vector<Hit>& log) {
    std::ostringstream out;
    for (const Hit& h : log) {
        out << h << "\n";
    }
    return out.str();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Hand-made layouts: the edges of the grid, and callbacks that change the
// members in each way the pass has rules for.
struct Case {
    std::string name;
    Build build;
};

std::vector<Case> cases() {
    const std::vector<G> enemy{G::ENEMY};
    const std::vector<G> player{G::PLAYER};
    const auto acting = [](std::vector<Action> actions) {
        return [actions](World& w) { w.actions = actions; };
    };
    // A row of bullets over a row of knights, touching along cell edges.
    const auto rows = [=](World& w) {
        for (int i = 0; i < 6; ++i) {
            w.spawn(i * 32.0, 0, G::PLAYER, enemy);
            w.spawn(i * 32.0 + 10, 0, G::ENEMY, player);
        }
    };
    const auto then = [](Build first, Build second) {
        return [first, second](World& w) {
            first(w);
            second(w);
        };
    };
    const auto acrossTheWrap = [](World&) {
        ecs::Entity::reset_next_id(std::numeric_limits<std::int32_t>::max() - 2);
    };
    return {
        {"boxes touching on cell edges", rows},
        // IDs wrap: the members after INT32_MAX come first in ID order.
        {"IDs across the wrap", then(acrossTheWrap, rows)},
        {"touching exactly across a cell border",
         [=](World& w) {
             w.spawn(27, 5, G::PLAYER, enemy);
             w.spawn(37, 5, G::ENEMY, player);
             w.spawn(std::nextafter(47.0, 50.0), 5, G::PLAYER, enemy);
         }},
        {"NaN positions and sizes",
         [=](World& w) {
             w.spawn(NaN, 0, G::PLAYER, enemy);
             w.spawn(0, NaN, G::ENEMY, player);
             w.spawn(500, 500, G::ENEMY, player, NaN, 1);
             w.spawn(-900, 40, G::PLAYER, enemy, 1, NaN);
             w.spawn(3, 3, G::ENEMY, player);
         }},
        {"infinite and huge coordinates",
         [=](World& w) {
             w.spawn(INF, 0, G::PLAYER, enemy);
             w.spawn(INF, 0, G::ENEMY, player);
             w.spawn(-INF, 7, G::ENEMY, player);
             w.spawn(1e300, 1e300, G::PLAYER, enemy);
             w.spawn(1e300, 1e300, G::ENEMY, player);
             w.spawn(std::ldexp(1.0, 40), 0, G::PLAYER, enemy);
             w.spawn(std::ldexp(1.0, 40) + 4, 0, G::ENEMY, player);
         }},
        {"infinite, huge and negative sizes",
         [=](World& w) {
             w.spawn(0, 0, G::PLAYER, enemy, INF, 1);
             w.spawn(1e6, 0, G::ENEMY, player);
             w.spawn(0, 3000, G::ENEMY, player, 1e12, 1e12);
             w.spawn(90, 90, G::PLAYER, enemy, -6, 10);
             w.spawn(95, 90, G::ENEMY, player, 30, 10);
             w.spawn(200, 200, G::PLAYER, enemy, 2000, 2);
             w.spawn(-700, 200, G::ENEMY, player);
         }},
        {"groups beyond the four and repeated in hits",
         [=](World& w) {
             w.spawn(0, 0, static_cast<G>(200), {G::ENEMY, G::ENEMY, static_cast<G>(200)});
             w.spawn(2, 0, G::ENEMY, {static_cast<G>(200), static_cast<G>(200)});
         }},
        {"hitters without callbacks",
         [=](World& w) {
             w.spawn(0, 0, G::PLAYER, enemy, 10, 10, false);
             w.spawn(1, 0, G::ENEMY, player);
         }},
        {"members unregistered by callbacks",
         then(rows,
              acting({{Action::UNREGISTER, 0}, {Action::UNREGISTER, 1}, {Action::UNREGISTER, 5}}))},
        {"unregistered and registered again in one visit",
         then(rows, acting({{Action::UNREGISTER, 3},
                            {Action::REGISTER, 3},
                            {Action::NONE},
                            {Action::REGISTER, 0}}))},
        {"hit boxes and positions taken off", then(rows, acting({{Action::DROP_HITBOX, 0},
                                                                 {Action::DROP_POS, 1},
                                                                 {Action::DROP_HITBOX, 6},
                                                                 {Action::DROP_POS, 9}}))},
        {"hit boxes and positions replaced", then(rows, acting({{Action::REPLACE_HITBOX, 1, 2, 40},
                                                                {Action::REPLACE_POS, 0, 64, 0},
                                                                {Action::REPLACE_POS, 1, 300, 300},
                                                                {Action::REPLACE_HITBOX, 0, 0, 0},
                                                                {Action::REPLACE_POS, 7, 42, 0}}))},
        {"moved and reshaped in place", then(rows, acting({{Action::MOVE, 1, 96, 0},
                                                           {Action::MOVE, 0, 170, 0},
                                                           {Action::RESHAPE, 1, 40, 2},
                                                           {Action::MOVE, 11, 30, 0},
                                                           {Action::RESHAPE, 8, -9, 0}}))},
        {"new members added during the pass", then(rows, acting({{Action::SPAWN, 0, 40, 0},
                                                                 {Action::SPAWN, 0, 150, 2},
                                                                 {Action::SPAWN, 0, 10, 0}}))},
        {"members changed through another engine", then(rows, acting({{Action::ELSEWHERE, 0},
                                                                      {Action::ELSEWHERE, 1},
                                                                      {Action::DROP_HITBOX, 0},
                                                                      {Action::ELSEWHERE, 4}}))},
        {"a pass started from a callback", then(rows, acting({{Action::NESTED_PASS},
                                                              {Action::SPAWN, 0, 33, 0},
                                                              {Action::NESTED_PASS},
                                                              {Action::UNREGISTER, 0}}))},
    };
}

TEST(HitSystemBroadPhase, HandMadeCasesCallAsTheWalkOverEveryMember) {
    for (const Case& c : cases()) {
        const std::vector<Hit> expected = calls(true, c.build, 3);
        const std::vector<Hit> got = calls(false, c.build, 3);
        EXPECT_TRUE(same(got, expected)) << c.name << "\nexpected:\n"
                                         << text(expected) << "got:\n"
                                         << text(got);
        EXPECT_FALSE(expected.empty()) << c.name;
    }
}

// A world drawn from a seed: boxes crowded on a lattice with edges that
// touch, some far off or not numbers at all, and callbacks that change the
// members.
Build randomWorld(std::uint32_t seed) {
    return [seed](World& w) {
        std::mt19937 rng(seed);
        const auto pick = [&rng](const auto& values) {
            return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng)];
        };
        const auto chance = [&rng](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
        };
        const std::vector<double> odd{
            NaN, INF, -INF, 1e300, -1e300, std::ldexp(1.0, 31), -std::ldexp(1.0, 40)};
        const std::vector<double> sizes{0, 1, 2, 4, 10, 10, 10, 20, 64, -3};
        const std::vector<double> oddSizes{NaN, INF, 1e9, -INF};
        const auto coordinate = [&] {
            return chance(4)
                       ? pick(odd)
                       : std::uniform_int_distribution<int>(-40, 40)(rng) * 0.5 + 1000 * chance(3);
        };
        const auto size = [&] { return chance(4) ? pick(oddSizes) : pick(sizes); };
        const auto group = [&] {
            return chance(3) ? static_cast<G>(7) : static_cast<G>(rng() % 4);
        };
        const int count = std::uniform_int_distribution<int>(2, 24)(rng);
        for (int i = 0; i < count; ++i) {
            std::vector<G> hits;
            const int n = std::uniform_int_distribution<int>(0, 3)(rng);
            for (int k = 0; k < n; ++k) {
                hits.push_back(group());
            }
            auto e =
                w.spawn(coordinate(), coordinate(), group(), hits, size(), size(), !chance(10));
            if (chance(20)) {
                e->peek<Hitbox>()->shift = {pick(sizes), chance(5) ? NaN : pick(sizes)};
            }
        }
        const int actions = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int i = 0; i < actions; ++i) {
            w.actions.push_back({static_cast<Action::Kind>(rng() % Action::KINDS),
                                 std::uniform_int_distribution<int>(0, count + 3)(rng),
                                 coordinate(), coordinate()});
        }
    };
}

TEST(HitSystemBroadPhase, RandomWorldsCallAsTheWalkOverEveryMember) {
    std::size_t total = 0;
    for (std::uint32_t seed = 1; seed <= 6000; ++seed) {
        const Build build = randomWorld(seed);
        const std::vector<Hit> expected = calls(true, build, 3);
        const std::vector<Hit> got = calls(false, build, 3);
        ASSERT_TRUE(same(got, expected)) << "seed " << seed << "\nexpected:\n"
                                         << text(expected) << "got:\n"
                                         << text(got);
        total += expected.size();
    }
    // The worlds are crowded enough to call back often.
    EXPECT_GT(total, 100000u);
}

} // namespace broad_phase

} // namespace
