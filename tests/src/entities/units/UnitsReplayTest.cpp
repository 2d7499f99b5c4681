// The units' side of the replay: what the recording keeps of their actions
// and what a ghost does with it, over the level's real recording and replay.

#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Update.h"
#include "src/entities/Bullet.h"
#include "src/entities/FlyerProjectile.h"
#include "src/entities/TankProjectile.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/entities/units/Shooter.h"
#include "src/entities/units/Tank.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using namespace entities::units;
using entities::Bullet;
using entities::FlyerProjectile;
using entities::TankProjectile;
using morv::input::ControllerButton;

// Long enough for a shell to fly its range.
constexpr int FRAMES = 80;

// What happens between frames of an attempt: before frame f, the calls under f.
using Script = std::map<int, std::function<void(scenario::ScenarioEngine&)>>;

void press(scenario::ScenarioEngine& level) {
    level.press(ControllerButton::A);
}
void release(scenario::ScenarioEngine& level) {
    level.release(ControllerButton::A);
}

// A shot as it appeared: the frame and its place then.
struct Shot {
    int frame;
    double x, y;
    bool operator==(const Shot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shot& s) {
    return out << "frame " << s.frame << " at (" << s.x << ", " << s.y << ")";
}

// Runs FRAMES frames (and one more for the end of a replay), noting each shot
// of type T when it is first seen registered and which shot objects those were.
template <class T>
std::vector<Shot> run(scenario::ScenarioEngine& level, const Script& script,
                      std::vector<std::shared_ptr<T>>* objects = nullptr) {
    std::vector<Shot> shots;
    std::set<std::int32_t> seen;
    for (int f = 0; f <= FRAMES; ++f) {
        if (const auto step = script.find(f); step != script.end()) {
            step->second(level);
        }
        level.frame();
        for (const auto& shot : level.template registered<T>()) {
            if (seen.insert(shot->ID).second) {
                const auto pos = shot->template get<Pos>();
                shots.push_back({f, pos->x, pos->y});
                if (objects) {
                    objects->push_back(shot);
                }
            }
        }
    }
    return shots;
}

// The flyer's gun is recorded as a component gained at the press and lost at
// the release; every replay puts it on and takes it off in those frames, and
// the ghost fires the pairs the attempt fired, where it fired them. A gun
// still held at the death stays on until the replay ends; the next replay
// starts without it.
TEST(UnitsReplay, FlyerGunFollowsTheButton) {
    auto flyer = std::make_shared<Flyer>();
    std::vector<Shot> fired;
    {
        scenario::ScenarioEngine attempt;
        attempt.player(flyer, 100, 200);
        const Script script = {
            {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::RIGTH); }},
            {5, press},
            {30, release},
            {40, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
            // Still held at the end of the attempt, with the next pair due in
            // the frame after the last one recorded.
            {FRAMES - 13, press},
        };
        fired = run<FlyerProjectile>(attempt, script);
        attempt.endAttempt(flyer);
    }
    ASSERT_EQ(fired.size(), 6u);
    EXPECT_EQ(fired.front().frame, 5);

    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay + 1));
        scenario::ScenarioEngine level;
        level.ghost(flyer);
        EXPECT_FALSE(flyer->has<ecs::IntervalSpawn>());
        EXPECT_EQ(run<FlyerProjectile>(level, {}), fired);
        // The frame after the recording: the ghost leaves, firing nothing more.
        const auto shots = level.registered<FlyerProjectile>().size();
        level.frame();
        EXPECT_EQ(flyer->engine(), nullptr);
        EXPECT_EQ(level.registered<FlyerProjectile>().size(), shots);
        EXPECT_TRUE(flyer->has<ecs::IntervalSpawn>());
    }
}

// A shot of the shooter or the tank is recorded in the frame after it was
// fired, as the second projectile; every replay registers that one object in
// that frame, whole again: at its start, with its sound, flying its range.
TEST(UnitsReplay, RecordedShotsFlyAgainInEveryReplay) {
    struct Case {
        std::string label;
        std::function<std::shared_ptr<UnitEntity>()> make;
        std::function<std::vector<Shot>(scenario::ScenarioEngine&, const Script&,
                                        std::vector<std::shared_ptr<ecs::Entity>>*)>
            run;
        std::string sound;
    };
    const auto runAs = [](auto type) {
        using T = typename decltype(type)::element_type;
        return [](scenario::ScenarioEngine& level, const Script& script,
                  std::vector<std::shared_ptr<ecs::Entity>>* objects) {
            std::vector<std::shared_ptr<T>> typed;
            auto shots = run<T>(level, script, &typed);
            objects->assign(typed.begin(), typed.end());
            return shots;
        };
    };
    const std::vector<Case> cases = {
        {"shooter", [] { return std::make_shared<Shooter>(); }, runAs(std::shared_ptr<Bullet>()),
         "pew"},
        {"tank", [] { return std::make_shared<Tank>(); }, runAs(std::shared_ptr<TankProjectile>()),
         "tank_shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto unit = c.make();
        std::vector<Shot> fired;
        std::vector<std::shared_ptr<ecs::Entity>> shown;
        Shot start{};
        {
            scenario::ScenarioEngine attempt;
            attempt.player(unit, 100, 200);
            const Script script = {
                {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::LEFT); }},
                {4,
                 [&](scenario::ScenarioEngine& l) {
                     press(l);
                     for (const auto& e : l.registered<ecs::Entity>()) {
                         if (e != unit) {
                             const auto pos = e->get<Pos>();
                             start = {4, pos->x, pos->y};
                         }
                     }
                 }},
                {5,
                 [&](scenario::ScenarioEngine&) {
                     // Recorded in the frame of its first flight, off the queue.
                     const auto record = unit->get<Record>();
                     EXPECT_TRUE(record->add.empty());
                     const auto& entry = (*record->updates)[4];
                     ASSERT_TRUE(entry);
                     EXPECT_EQ(entry->front().kind(), Update::Kind::SPAWN);
                 }},
                {6, release},
            };
            fired = c.run(attempt, script, &shown);
            attempt.endAttempt(unit);
        }
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired.front().frame, 4);

        std::shared_ptr<ecs::Entity> kept;
        for (int replay = 0; replay < 2; ++replay) {
            SCOPED_TRACE("replay " + std::to_string(replay + 1));
            scenario::ScenarioEngine level;
            level.ghost(unit);
            std::vector<std::shared_ptr<ecs::Entity>> replayed;
            const auto shots = c.run(level, {}, &replayed);
            // Registered by the replay after the movement of frame 4, so it is
            // seen at its start, where the attempt fired it.
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots.front(), start);
            EXPECT_EQ(level.sounds(), std::vector<std::string>{c.sound});
            EXPECT_NE(replayed.front(), shown.front());
            if (kept) {
                EXPECT_EQ(replayed.front(), kept);
            }
            kept = replayed.front();
            EXPECT_EQ(kept->engine(), nullptr); // flew its range and left
        }
    }
}

// The ram's dash is recorded as a component gained and lost; the ghost
// charges again, so what reacts to a dashing unit (a gate) sees the ghost
// dash into it as the attempt did.
TEST(UnitsReplay, GhostRamChargesAgain) {
    auto ram = std::make_shared<Dasher>();
    // A stand-in gate across the way, counting the frames in which a dashing
    // unit touches it.
    int dashingContacts = 0;
    const auto gateAcross = [&dashingContacts](scenario::ScenarioEngine& level) {
        auto gate = level.enemy(100, 170, 60, 10);
        gate->get<Hitbox>()->callback = [&dashingContacts](ecs::Entity& other, double, double) {
            if (other.has<Dash>()) {
                ++dashingContacts;
            }
        };
    };
    {
        scenario::ScenarioEngine attempt;
        gateAcross(attempt);
        attempt.player(ram, 100, 200);
        const Script script = {
            {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
            {3, press},
        };
        run<Bullet>(attempt, script);
        attempt.endAttempt(ram);
    }
    const int attemptContacts = dashingContacts;
    ASSERT_GT(attemptContacts, 0);

    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay + 1));
        dashingContacts = 0;
        scenario::ScenarioEngine level;
        gateAcross(level);
        level.ghost(ram);
        run<Bullet>(level, {});
        EXPECT_GT(dashingContacts, 0);
        EXPECT_NEAR(dashingContacts, attemptContacts, 1);
        EXPECT_TRUE(level.sounds().empty()); // a ghost dashes silently
    }
}

} // namespace
