/*
 * Tests the collision pass. Bodies with a Pos and a Collision that touch call each other's
 * callbacks in both bodies' visits, and a Collision's shift moves its circle. Callbacks that
 * unregister, strip or move members end those members' part in the pass. The broad_phase part
 * builds each world twice, once under the Pairwise wrapper and once under the plain
 * CollisionSystem, and requires the same call log from both. Entities there are named by their
 * index in World::made, so the logs compare without depending on entity IDs. Worlds come from
 * hand-made cases and from 6000 seeded random ones.
 */
#include "src/ecs/systems/CollisionSystem.h"

#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/TilemapCollision.h"
#include "tests/src/ecs/systems/SmallEngine.h"
#include "tests/support/PairwisePasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::CollisionSystem;
using small_engine::install;
using small_engine::spawn;

class CollisionSystemTest : public ::testing::Test {
protected:
    // A body of radius 5 at (x, y) whose callback logs "self>other" (and runs
    // `then`).
    std::shared_ptr<ecs::Entity> body(const std::string& name, double x, double y,
                                      std::function<void(ecs::Entity&)> then = nullptr,
                                      bool withCallback = true) {
        auto e = std::make_shared<ecs::Entity>(name);
        Collision::Callback cb = nullptr;
        if (withCallback) {
            // The entity is captured as a raw pointer, because capturing e itself would let the
            // entity's own Collision hold a strong reference back to it.
            cb = [this, self = e.get(), then](ecs::Entity& other) {
                calls.push_back(self->name() + ">" + other.name());
                if (then) {
                    then(other);
                }
            };
        }
        // Every fixture body has radius 5, so two of them touch once their centres are 10 or less
        // apart.
        e->add({std::make_shared<Pos>(x, y), std::make_shared<Collision>(5, nullptr, cb)});
        engine.addEntities({e});
        return e;
    }

    ecs::Engine engine;
    std::shared_ptr<CollisionSystem> system = install<CollisionSystem>(engine);
    std::vector<std::string> calls;
};

// Each visit calls the visited body's callback, then the other's: a(b), b(a)
// in a's visit, then b(a), a(b) in b's. Touching circles count.
TEST_F(CollisionSystemTest, BothCallbacksInTheVisitOfEach) {
    body("a", 0, 0);
    body("b", 6, 8); // 10 apart: touching
    body("c", 30, 0);
    engine.update(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a>b", "b>a", "b>a", "a>b"}));
}

TEST_F(CollisionSystemTest, ShiftMovesTheCircleAndAGapIsNoContact) {
    auto a = body("a", 0, 0);
    // nextafter gives the smallest double above 10, so the circles miss by the least possible gap.
    // A shift of 1 on a then brings the centres about 9 apart, and both visits log both calls, 4
    // in all.
    body("b", std::nextafter(10.0, 20.0), 0);
    engine.update(0.1);
    EXPECT_TRUE(calls.empty());
    a->get<Collision>()->shift->x = 1;
    engine.update(0.1);
    EXPECT_EQ(calls.size(), 4u);
}

// A TilemapCollision is not a Collision; an empty callback is skipped and the
// other side still called; a member without a Pos takes no part.
TEST_F(CollisionSystemTest, MembershipEmptyCallbacksAndMissingPos) {
    auto ground =
        spawn(engine, {std::make_shared<Pos>(0, 0), std::make_shared<TilemapCollision>(5)});
    // A TilemapCollision alone does not make the entity a member of this system.
    EXPECT_FALSE(system->ent_map().contains(ground->ID));
    body("a", 0, 0);
    body("mute", 1, 0, nullptr, false);
    // Radius 100 would cover both a and mute, so any part this Pos-less member took would show in
    // the log.
    spawn(engine, {std::make_shared<Collision>(100)});
    engine.update(0.1);
    // a>mute is logged once in a's visit and once in mute's visit, where mute's empty callback is
    // skipped but a's still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"a>mute", "a>mute"}));
}

// A callback that unregisters its partner or takes away its Collision or Pos:
// the partner's own callback does not follow, and it takes no further part.
TEST_F(CollisionSystemTest, MembersChangedByACallbackTakeNoFurtherPart) {
    using Change = std::function<void(ecs::Entity&)>;
    // Each row names the change that a's callback applies to its partner.
    const std::vector<std::pair<std::string, Change>> rows = {
        {"unregistered", [this](ecs::Entity& e) { engine.removeEntities({e.shared_from_this()}); }},
        {"Collision removed", [](ecs::Entity& e) { e.remove_cls<Collision>(); }},
        {"Pos removed", [](ecs::Entity& e) { e.remove_cls<Pos>(); }},
    };
    for (const auto& [change, apply] : rows) {
        calls.clear();
        // Clears out the previous row's bodies so each row starts from the same three.
        engine.removeEntities(engine.query({}));
        // A plain named copy for the lambda to capture, rather than the structured binding itself.
        const Change fn = apply;
        body("a", 0, 0, [fn](ecs::Entity& other) { fn(other); });
        // b and c are each 1 from a and sqrt 2 from each other, so all three touch.
        body("b", 1, 0);
        body("c", 0, 1);
        engine.update(0.1);
        // a's visit: a(b) takes b out, then a(c) takes c out; nothing after.
        EXPECT_EQ(calls, (std::vector<std::string>{"a>b", "a>c"})) << change;
    }
}

TEST_F(CollisionSystemTest, CallbackThatUnregistersItsOwnEntityEndsItsPart) {
    // A weak_ptr, filled in after body returns, lets a's callback reach its own entity without a's
    // Collision owning it.
    std::weak_ptr<ecs::Entity> self;
    auto a = body("a", 0, 0, [&](ecs::Entity&) { engine.removeEntities({self.lock()}); });
    self = a;
    body("b", 1, 0);
    body("c", 0, 1);
    engine.update(0.1);
    // a's visit ends after a(b); b's visit no longer meets a; c meets b.
    EXPECT_EQ(calls, (std::vector<std::string>{"a>b", "b>c", "c>b", "c>b", "b>c"}));
}

// The pass against the walk over every member (the reference): the same calls
// in the same order, in worlds built the same way, also while the callbacks
// change the members. Entities are named by the order the world made them in.
namespace broad_phase {

using test::Pairwise;

// One logged call, with both sides named by World::nameOf; -1 stands for an entity the world did
// not make.
struct Call {
    int self;
    int other;
    bool operator==(const Call&) const = default;
};

// What a callback does after logging its call, to `target`: 0 the other
// entity, 1 its own, n >= 2 the (n - 2)-th entity made, cyclically.
struct Action {
    // KINDS is the count of the kinds before it, used to draw a random kind.
    enum Kind {
        NONE,
        UNREGISTER,
        REGISTER,
        DROP_COLLISION,
        DROP_POS,
        REPLACE_COLLISION,
        REPLACE_POS,
        MOVE,
        RESIZE,
        SPAWN,
        ELSEWHERE,
        NESTED_PASS,
        KINDS
    };
    // x and y are the place for MOVE, REPLACE_POS and SPAWN. RESIZE takes x as the radius and y as
    // the shift's y, and REPLACE_COLLISION takes y as the radius.
    Kind kind = NONE;
    int target = 0;
    double x = 0;
    double y = 0;
};

struct World;
using Build = std::function<void(World&)>;

struct World {
    // MOST_NESTED caps the nested passes of a world and MOST_MADE caps how many entities spawning
    // can reach, so actions that create more work stay bounded.
    static constexpr int MOST_NESTED = 3;
    static constexpr std::size_t MOST_MADE = 24;

    // pairwise picks the Pairwise-wrapped system, whose log is the expected one; otherwise the
    // plain CollisionSystem runs.
    explicit World(bool pairwise)
        : system(pairwise ? std::shared_ptr<ecs::UpdateSystem>(
                                std::make_shared<Pairwise<CollisionSystem>>())
                          : std::make_shared<CollisionSystem>()) {
        engine.addSystems({system});
    }

    // Names an entity by identity, as its index in made, and returns -1 for any other entity.
    int nameOf(const ecs::Entity& e) const {
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (made[i].get() == &e) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // A body whose callback logs its calls and then does the next action.
    std::shared_ptr<Collision> body(int self, double radius, bool calls = true) {
        // The callback logs before acting, so an action that takes its own entity out still leaves
        // the call in the log.
        Collision::Callback cb = nullptr;
        if (calls) {
            cb = [this, self](ecs::Entity& other) {
                log.push_back({self, nameOf(other)});
                act(*made[static_cast<std::size_t>(self)], other);
            };
        }
        return std::make_shared<Collision>(radius, nullptr, cb);
    }

    std::shared_ptr<ecs::Entity> spawn(double x, double y, double radius = 5, bool calls = true) {
        auto e = std::make_shared<ecs::Entity>();
        // The name is the index the entity gets in made. Because made holds every entity,
        // unregistered ones can still be registered again or named later.
        const int self = static_cast<int>(made.size());
        made.push_back(e);
        e->add({std::make_shared<Pos>(x, y), body(self, radius, calls)});
        engine.addEntities({e});
        return e;
    }

    void act(ecs::Entity& self, ecs::Entity& other) {
        if (actions.empty()) {
            return;
        }
        // One counter shared by all callbacks walks the actions cyclically; with 3 actions, the
        // fourth acting call does the first action again.
        const Action action = actions[calls++ % actions.size()];
        // Target 0 is the other, 1 is self, and n >= 2 is made[(n - 2) % made.size()]; for
        // example, target 6 with 4 made picks made[0].
        ecs::Entity& t = action.target == 0 ? other
                         : action.target == 1
                             ? self
                             : *made[static_cast<std::size_t>(action.target - 2) % made.size()];
        // removeEntities and addEntities take shared pointers, so the target's own is fetched.
        const std::shared_ptr<ecs::Entity> held = t.shared_from_this();
        // Changes in place to an entity other than the two of the call are
        // told to the pass by touching that entity.
        const bool third = &t != &self && &t != &other;
        switch (action.kind) {
        case Action::UNREGISTER:
            engine.removeEntities({held});
            break;
        case Action::REGISTER:
            engine.addEntities({held});
            break;
        case Action::DROP_COLLISION:
            t.remove_cls<Collision>();
            break;
        case Action::DROP_POS:
            t.remove_cls<Pos>();
            break;
        case Action::REPLACE_COLLISION:
            // The replacement body keeps the target's name, so its new callback logs under the
            // same number.
            t.add({body(nameOf(t), action.y)});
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
        case Action::RESIZE:
            if (Collision* c = t.peek<Collision>()) {
                c->radius = action.x;
                c->shift->y = action.y;
                // A shift y below -5, as in {RESIZE, 1, 1, -9}, also drops the callback, so a body
                // can go mute mid-pass.
                if (action.y < -5) {
                    c->callback = nullptr;
                }
            }
            if (third) {
                t.add({});
            }
            break;
        case Action::SPAWN:
            if (made.size() < MOST_MADE) {
                spawn(action.x, action.y);
            }
            break;
        case Action::ELSEWHERE:
            // The target joins a second engine, then gets a new Collision of radius 3 whose
            // callback logs under the same name.
            elsewhere.addEntities({held});
            t.add({body(nameOf(t), 3)});
            break;
        case Action::NESTED_PASS:
            // Each nested pass calls back as much as a pass: a few will do.
            if (depth == 0 && nested < MOST_NESTED) {
                ++nested;
                ++depth;
                // The pass runs on the system directly, with dt 0, inside the outer pass's
                // callback; depth keeps it from nesting further.
                system->update(0);
                --depth;
            }
            break;
        case Action::NONE:
        case Action::KINDS:
            break;
        }
    }

    ecs::Engine engine;
    ecs::Engine elsewhere;
    std::shared_ptr<ecs::UpdateSystem> system;
    std::vector<std::shared_ptr<ecs::Entity>> made;
    std::vector<Action> actions;
    // Counts acting callback calls, which pick the next action; it is not the log size.
    std::size_t calls = 0;
    int depth = 0;
    int nested = 0;
    std::vector<Call> log;
};

// Each run builds a fresh world from the same Build, so the same actions meet the same entities in
// both.
std::vector<Call> calls(bool pairwise, const Build& build, int frames) {
    World world(pairwise);
    build(world);
    for (int f = 0; f < frames; ++f) {
        world.engine.update(0.1);
    }
    return world.log;
}

// One self>other line per call, for the failure message.
std::string text(const std::vector<Call>& log) {
    std::ostringstream out;
    for (const Call& c : log) {
        out << c.self << ">" << c.other << "\n";
    }
    return out.str();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct Case {
    std::string name;
    Build build;
};

std::vector<Case> cases() {
    const auto acting = [](std::vector<Action> actions) {
        return [actions](World& w) { w.actions = actions; };
    };
    // A row of bodies touching across cell borders.
    const auto row = [](World& w) {
        // Ten bodies 10 apart, at x = 22 to 112, each touching its neighbours.
        for (int i = 0; i < 10; ++i) {
            w.spawn(i * 10.0 + 22, 3);
        }
    };
    const auto then = [](Build first, Build second) {
        return [first, second](World& w) {
            first(w);
            second(w);
        };
    };
    const auto acrossTheWrap = [](World&) {
        // Both runs set the next ID to INT32_MAX - 2, so the row's third body gets INT32_MAX and
        // the rest come after the wrap.
        ecs::Entity::reset_next_id(std::numeric_limits<std::int32_t>::max() - 2);
    };
    return {
        {"bodies touching across cell borders", row},
        // IDs wrap: the members after INT32_MAX come first in ID order.
        {"IDs across the wrap", then(acrossTheWrap, row)},
        {"NaN and infinite places and radii",
         [](World& w) {
             w.spawn(NaN, 0);
             w.spawn(0, 0, NaN);
             w.spawn(INF, 0);
             w.spawn(INF, 0, INF);
             w.spawn(1e300, 0, 1e300);
             w.spawn(-1e300, 0, INF);
             w.spawn(3, 4);
         }},
        {"negative and huge radii",
         [](World& w) {
             w.spawn(0, 0, -6);
             w.spawn(11, 0, -6);
             w.spawn(5000, 0, 1e6);
             // Two bodies of radius 3 that sit 5 apart near 2^40, where these coordinates are
             // still exact doubles, so they overlap.
             w.spawn(std::ldexp(1.0, 40), 0, 3);
             w.spawn(std::ldexp(1.0, 40) + 5, 0, 3);
         }},
        {"members unregistered by callbacks",
         then(row,
              acting({{Action::UNREGISTER, 0}, {Action::UNREGISTER, 1}, {Action::UNREGISTER, 6}}))},
        {"unregistered and registered again in one visit",
         then(row,
              acting({{Action::UNREGISTER, 4}, {Action::REGISTER, 4}, {Action::REGISTER, 0}}))},
        {"bodies and positions taken off or replaced",
         then(row, acting({{Action::DROP_COLLISION, 0},
                           {Action::REPLACE_POS, 1, 0, 3},
                           {Action::DROP_POS, 5},
                           {Action::REPLACE_COLLISION, 1, 0, 40}}))},
        {"moved and resized in place", then(row, acting({{Action::MOVE, 1, 95, 3},
                                                         {Action::RESIZE, 0, 30, 0},
                                                         {Action::MOVE, 8, 40, 3},
                                                         {Action::RESIZE, 1, 1, -9}}))},
        {"new members, another engine, a nested pass",
         then(row, acting({{Action::SPAWN, 0, 50, 3},
                           {Action::ELSEWHERE, 0},
                           {Action::NESTED_PASS},
                           {Action::DROP_COLLISION, 0}}))},
    };
}

TEST(CollisionSystemBroadPhase, HandMadeCasesCallAsTheWalkOverEveryMember) {
    for (const Case& c : cases()) {
        const std::vector<Call> expected = calls(true, c.build, 3);
        const std::vector<Call> got = calls(false, c.build, 3);
        EXPECT_EQ(got, expected) << c.name << "\nexpected:\n"
                                 << text(expected) << "got:\n"
                                 << text(got);
        // An empty log would make the comparison pass trivially, so each case must produce calls.
        EXPECT_FALSE(expected.empty()) << c.name;
    }
}

Build randomWorld(std::uint32_t seed) {
    return [seed](World& w) {
        std::mt19937 rng(seed);
        // pick draws a uniformly chosen element; chance is true with the given percent.
        const auto pick = [&rng](const auto& values) {
            return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng)];
        };
        const auto chance = [&rng](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
        };
        const std::vector<double> odd{NaN, INF, -INF, 1e300, std::ldexp(1.0, 31)};
        // 5 appears twice, so it is drawn twice as often as the other radii.
        const std::vector<double> radii{0, 1, 3, 5, 5, 8, 20, -4};
        const std::vector<double> oddRadii{NaN, INF, 1e300};
        const auto coordinate = [&] {
            // Gives an odd value 4 percent of the time, otherwise a multiple of 0.5 from -40 to
            // 40.
            return chance(4) ? pick(odd) : std::uniform_int_distribution<int>(-80, 80)(rng) * 0.5;
        };
        const int count = std::uniform_int_distribution<int>(2, 16)(rng);
        for (int i = 0; i < count; ++i) {
            // Each body has a 3 percent chance of an odd radius and a 10 percent chance of no
            // callback.
            auto e = w.spawn(coordinate(), coordinate(), chance(3) ? pick(oddRadii) : pick(radii),
                             !chance(10));
            if (chance(20)) {
                *e->peek<Collision>()->shift = {pick(radii), pick(radii)};
            }
        }
        const int actions = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int i = 0; i < actions; ++i) {
            // Targets go up to count + 3, so the cyclic pick from made also comes up, along with
            // other and self.
            w.actions.push_back({static_cast<Action::Kind>(rng() % Action::KINDS),
                                 std::uniform_int_distribution<int>(0, count + 3)(rng),
                                 coordinate(), coordinate()});
        }
    };
}

TEST(CollisionSystemBroadPhase, RandomWorldsCallAsTheWalkOverEveryMember) {
    std::size_t total = 0;
    // ASSERT stops at the first mismatch, whose seed reproduces that world.
    for (std::uint32_t seed = 1; seed <= 6000; ++seed) {
        const Build build = randomWorld(seed);
        const std::vector<Call> expected = calls(true, build, 3);
        const std::vector<Call> got = calls(false, build, 3);
        ASSERT_EQ(got, expected) << "seed " << seed << "\nexpected:\n"
                                 << text(expected) << "got:\n"
                                 << text(got);
        total += expected.size();
    }
    // Over 100000 calls in all shows that the random worlds do touch and call.
    EXPECT_GT(total, 100000u);
}

} // namespace broad_phase

} // namespace
