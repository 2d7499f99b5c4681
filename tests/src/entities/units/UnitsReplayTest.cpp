// The units' side of the replay: what the recording keeps of their actions
// and what a ghost does with it, over the level's real recording and replay.

#include "src/GameMain.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Update.h"
#include "src/entities/Bullet.h"
#include "src/entities/FlyerProjectile.h"
#include "src/entities/Gate.h"
#include "src/entities/Gold.h"
#include "src/entities/TankProjectile.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/entities/units/Shooter.h"
#include "src/entities/units/Tank.h"
#include "src/shared/StepClock.h"
#include "tests/src/entities/units/GateAcross.h"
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
            {FRAMES - 12, press},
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

// A shot of the shooter or the tank is recorded, as the second projectile,
// with the frame before it first flies; every replay registers that one object
// there, whole again: at its start, with its sound, flying its range.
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
                     // Recorded with the frame before its first flight.
                     const auto record = unit->get<Record>();
                     EXPECT_TRUE(record->add.empty());
                     const auto& entry = (*record->updates)[3];
                     ASSERT_TRUE(entry);
                     EXPECT_EQ(entry->back().kind(), Update::Kind::SPAWN);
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
            // Registered by the replay at the end of frame 3, at its start,
            // where the attempt fired it, so that it flies with the attempt's
            // from frame 4 on.
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots.front(), (Shot{3, start.x, start.y}));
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

// What a gate went through in one frame: its health, whether "hit0" played,
// whether it still stands, how many coins it has dropped (where they go is
// random), whether its cells block.
struct GateFrame {
    double health;
    bool hit;
    bool standing;
    std::size_t coins;
    bool blocks;
    bool operator==(const GateFrame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GateFrame& g) {
    return out << "{health " << g.health << (g.hit ? ", hit" : "")
               << (g.standing ? ", standing" : ", gone") << ", coins " << g.coins
               << (g.blocks ? ", blocks}" : ", open}");
}

// Runs `frames` frames of a level holding the gate, the steps of `script`
// between them, and logs the gate frame by frame (and every sound heard, when
// asked).
std::vector<GateFrame> watchGate(scenario::ScenarioEngine& level,
                                 const std::shared_ptr<entities::Gate>& gate, const Script& script,
                                 int frames, std::vector<std::string>* heard = nullptr,
                                 const std::map<int, double>& longFrames = {}) {
    std::vector<GateFrame> log;
    std::set<std::int32_t> coins;
    level.sounds();
    for (int f = 0; f < frames; ++f) {
        if (const auto step = script.find(f); step != script.end()) {
            step->second(level);
        }
        const auto longFrame = longFrames.find(f);
        level.frame(longFrame == longFrames.end() ? scenario::FRAME : longFrame->second);
        for (const auto& coin : level.registered<entities::Gold>()) {
            coins.insert(coin->ID);
        }
        const auto sounds = level.sounds();
        if (heard) {
            heard->insert(heard->end(), sounds.begin(), sounds.end());
        }
        log.push_back({gate->get<Health>()->current,
                       std::count(sounds.begin(), sounds.end(), "hit0") > 0,
                       gate->engine() == &level.engine, coins.size(),
                       level.collision->get(GateAcross::TX, GateAcross::TY) != nullptr});
    }
    return log;
}

// A ram walks up at a gate and charges: the run-up decides in which frame of
// the dash it strikes (1: already touching the gate, 9: the last frame the
// dash holds; 10: the dash has run out as the ram reaches the gate). Every replay deals the
// attempt's damage in the same frames, with "hit0", and breaks the gate, drops its coins and opens
// its cells where the attempt did; a dash that ran out strikes nothing, in the attempt and in its
// replays. A ghost charges silently, and its dash leaves the ram's own speed as the attempt left
// it.
TEST(UnitsReplay, GhostRamStrikesTheGateAsItsAttemptDid) {
    constexpr int FRAMES_RUN = 30;
    constexpr double WALK_STEP = 50.0 / 60;
    constexpr double DASH_STEP = 250.0 / 60;
    struct Case {
        int strikeFrame; // of the dash; 0 for none
        double damage;
        double health;
    };
    const std::vector<Case> cases = {
        {1, 10.0 / 9, 100}, {2, 20.0 / 9, 100}, {5, 50.0 / 9, 100},
        {9, 10, 100},       {0, 0, 100},        {5, 50.0 / 9, 5}, // breaks it
    };
    for (const Case& c : cases) {
        const int dashFrame = c.strikeFrame == 0 ? 10 : c.strikeFrame;
        SCOPED_TRACE(testing::Message()
                     << "strike in dash frame " << c.strikeFrame << ", gate health " << c.health);
        // Walking in frame 0, charging from frame 1: in dash frame j the hit
        // pass sees the ram where the previous frames took it.
        const double startY = GateAcross::STRIKE_Y - 2 + WALK_STEP + DASH_STEP * (dashFrame - 1);
        auto ram = std::make_shared<Dasher>();
        std::shared_ptr<Dash> dash;
        const Script script = {
            {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
            {1,
             [&](scenario::ScenarioEngine& l) {
                 press(l);
                 dash = ram->get<Dash>();
             }},
            {2, release},
        };
        std::vector<GateFrame> attempt;
        {
            scenario::ScenarioEngine level(GateAcross::collisionRows());
            const auto gate = GateAcross::add(level, c.health);
            level.player(ram, 120, startY);
            attempt = watchGate(level, gate, script, FRAMES_RUN);
            level.endAttempt(ram);
        }
        std::vector<double> struck;
        for (std::size_t f = 0; f < attempt.size(); ++f) {
            if (attempt[f].hit) {
                struck.push_back(static_cast<double>(f));
            }
        }
        if (c.strikeFrame == 0) {
            EXPECT_TRUE(struck.empty());
        } else {
            ASSERT_EQ(struck, std::vector<double>{static_cast<double>(c.strikeFrame)});
            EXPECT_NEAR(c.health - attempt[static_cast<std::size_t>(c.strikeFrame)].health,
                        std::min(c.damage, c.health), 1e-9);
        }
        const bool breaks = c.health < c.damage;
        EXPECT_EQ(attempt.back().standing, !breaks);
        EXPECT_EQ(attempt.back().coins, breaks ? 5u : 0u);

        for (int replay = 0; replay < 2; ++replay) {
            SCOPED_TRACE("replay " + std::to_string(replay + 1));
            scenario::ScenarioEngine level(GateAcross::collisionRows());
            const auto gate = GateAcross::add(level, c.health);
            level.ghost(ram);
            std::vector<std::string> heard;
            EXPECT_EQ(watchGate(level, gate, {}, FRAMES_RUN, &heard), attempt);
            EXPECT_EQ(std::count(heard.begin(), heard.end(), "dash"), 0);
            EXPECT_FALSE(ram->has<Dash>());
            ASSERT_TRUE(dash);
            EXPECT_EQ(dash->spd->value, 50);
        }
    }
}

// A charge that ran into the gate within a long frame of its attempt: the
// level played that frame as steps, each recorded, so its replays at 60 fps
// play the same steps as frames of their own and strike in the same one with
// the same damage, whatever the long frame's time.
TEST(UnitsReplay, GhostRamStrikesAsItsAttemptDidAfterALongFrame) {
    constexpr int FRAMES_RUN = 30;
    for (const double longFrame : {0.05, 0.25, 1.0}) {
        SCOPED_TRACE(longFrame);
        const int steps = StepClock().advance(longFrame);
        auto ram = std::make_shared<Dasher>();
        const Script script = {
            {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
            {1, press},
            {2, release},
        };
        std::vector<GateFrame> attempt;
        {
            scenario::ScenarioEngine level(GateAcross::collisionRows());
            const auto gate = GateAcross::add(level, 100);
            level.player(ram, 120, GateAcross::STRIKE_Y + 10);
            attempt = watchGate(level, gate, script, FRAMES_RUN, nullptr, {{1, longFrame}});
            level.endAttempt(ram);
        }
        ASSERT_LT(attempt.back().health, 100) << "the attempt struck";
        for (int replay = 0; replay < 2; ++replay) {
            scenario::ScenarioEngine level(GateAcross::collisionRows());
            const auto gate = GateAcross::add(level, 100);
            level.ghost(ram);
            const std::vector<GateFrame> replayed = watchGate(level, gate, {}, FRAMES_RUN + steps);
            // The replay's frames 1 to `steps` are the long frame's steps.
            std::vector<GateFrame> asAttempt{replayed[0], replayed[steps]};
            for (int f = 1; f < steps; ++f) {
                asAttempt[1].hit = asAttempt[1].hit || replayed[f].hit;
            }
            asAttempt.insert(asAttempt.end(), replayed.begin() + steps + 1,
                             replayed.begin() + FRAMES_RUN + steps - 1);
            EXPECT_EQ(asAttempt, attempt) << "replay " << replay + 1;
        }
    }
}

// The shots of the shooter, the tank and the flyer damage a gate in the same
// frames in every replay as in the attempt, a shot that hits in its first
// frame included, and break it in the same frame.
TEST(UnitsReplay, ShotsHitTheGateInTheFramesOfTheirAttempt) {
    constexpr int FRAMES_RUN = 50;
    const auto tap = [](int at) {
        return std::pair{at, std::function<void(scenario::ScenarioEngine&)>(press)};
    };
    const auto lift = [](int at) {
        return std::pair{at, std::function<void(scenario::ScenarioEngine&)>(release)};
    };
    struct Case {
        std::string label;
        std::function<std::shared_ptr<UnitEntity>()> make;
        double x, y;
        Script script;
    };
    const std::vector<Case> cases = {
        // The muzzle lies inside the gate's box: the shot hits as it leaves.
        {"shooter at the gate", [] { return std::make_shared<Shooter>(); }, 120, 104,
         Script{tap(1), lift(2), tap(11), lift(12), tap(21), lift(22)}},
        {"shooter below the gate", [] { return std::make_shared<Shooter>(); }, 120, 130,
         Script{tap(1), lift(2), tap(11), lift(12), tap(21), lift(22)}},
        // Faces up after a step toward the gate, then fires one shell.
        {"tank", [] { return std::make_shared<Tank>(); }, 120, 104,
         Script{{0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
                {2, [](scenario::ScenarioEngine& l) { l.center(); }},
                tap(3),
                lift(4)}},
        {"flyer", [] { return std::make_shared<Flyer>(); }, 116, 130, Script{tap(1), lift(40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto unit = c.make();
        std::vector<GateFrame> attempt;
        {
            scenario::ScenarioEngine level(GateAcross::collisionRows());
            const auto gate = GateAcross::add(level, 12);
            level.player(unit, c.x, c.y);
            attempt = watchGate(level, gate, c.script, FRAMES_RUN);
            level.endAttempt(unit);
        }
        ASSERT_FALSE(attempt.back().standing) << attempt.back();
        for (int replay = 0; replay < 2; ++replay) {
            SCOPED_TRACE("replay " + std::to_string(replay + 1));
            scenario::ScenarioEngine level(GateAcross::collisionRows());
            const auto gate = GateAcross::add(level, 12);
            level.ghost(unit);
            EXPECT_EQ(watchGate(level, gate, {}, FRAMES_RUN), attempt);
        }
    }
}

// Two attempts break a gate together: the first charge leaves it standing,
// the second attempt's charge, beside the first one's ghost, breaks it. With
// both replaying, the gate breaks again in the same frame, with its coins.
TEST(UnitsReplay, TwoGhostsBreakTheGateTheirAttemptsBrokeTogether) {
    constexpr int FRAMES_RUN = 30;
    constexpr double HEALTH = 15;
    const Script script = {
        {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
        {1, press},
        {2, release},
    };
    // Strikes in the last frame of its dash (10) and in its fifth (5.6).
    const std::vector<double> starts = {137, 121};
    GameMain::Attempts ghosts;
    std::vector<GateFrame> second;
    for (std::size_t a = 0; a < starts.size(); ++a) {
        auto ram = std::make_shared<Dasher>();
        scenario::ScenarioEngine level(GateAcross::collisionRows());
        const auto gate = GateAcross::add(level, HEALTH);
        for (const auto& ghost : ghosts) {
            level.ghost(ghost);
        }
        level.player(ram, 120, starts[a]);
        second = watchGate(level, gate, script, FRAMES_RUN);
        level.endAttempt(ram);
        ghosts.push_back(ram);
        if (a == 0) {
            ASSERT_TRUE(second.back().standing);
        }
    }
    ASSERT_FALSE(second.back().standing);
    ASSERT_EQ(second.back().coins, 5u);

    scenario::ScenarioEngine level(GateAcross::collisionRows());
    const auto gate = GateAcross::add(level, HEALTH);
    for (const auto& ghost : ghosts) {
        level.ghost(ghost);
    }
    EXPECT_EQ(watchGate(level, gate, {}, FRAMES_RUN), second);
}

} // namespace
