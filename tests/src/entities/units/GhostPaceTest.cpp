// A ghost keeps its attempt's pace whatever the frame rates of its attempt
// and of the level that replays it: a ram's strike on a gate, a flyer's shots
// and the end of each recording come at the play time they came in the
// attempt, seen at the ends of frames (test::seenWithin).

#include "src/ecs/components/Health.h"
#include "src/entities/FlyerProjectile.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/entities/units/Shooter.h"
#include "src/shared/StepClock.h"
#include "tests/src/entities/units/GateAcross.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameRates.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using ecs::components::Health;
using morv::input::ControllerButton;

// When things happened, in seconds from the level's first frame.
struct Pace {
    std::optional<double> strike;
    std::vector<double> shots;
    double end = 0;
};

// Input at times of play: before the first frame that starts at or after
// `at` seconds.
struct Cue {
    double at;
    std::function<void(scenario::ScenarioEngine&)> act;
};

class GhostPaceTest : public test::SeededState<41> {
protected:
    // Plays frames at `rate` until `until` returns true or `limit` seconds
    // have passed, with the cues between them; notes when the gate (if any)
    // is first struck and when each flyer shot is first seen.
    static Pace play(scenario::ScenarioEngine& level, const test::FrameRate& rate,
                     const std::vector<Cue>& cues, const std::shared_ptr<entities::Gate>& gate,
                     double limit, const std::function<bool()>& until) {
        Pace pace;
        std::set<std::int32_t> seen;
        double time = 0;
        std::size_t next = 0;
        for (std::size_t f = 0; time < limit && !until(); ++f) {
            for (; next < cues.size() && cues[next].at <= time + 1e-9; ++next) {
                cues[next].act(level);
            }
            level.frame(rate.dt(f));
            time += rate.dt(f);
            if (gate && !pace.strike && gate->get<Health>()->current < HEALTH) {
                pace.strike = time;
            }
            for (const auto& shot : level.registered<entities::FlyerProjectile>()) {
                if (seen.insert(shot->ID).second) {
                    pace.shots.push_back(time);
                }
            }
        }
        pace.end = time;
        return pace;
    }

    // An attempt at `rate`: the unit, made and placed by `make`, plays the
    // cues for `length` seconds, then dies; what it did, and the unit.
    struct Attempt {
        Pace pace;
        std::shared_ptr<ecs::Entity> unit;
    };
    static Attempt
    attempt(const test::FrameRate& rate,
            const std::function<std::shared_ptr<ecs::Entity>(scenario::ScenarioEngine&)>& make,
            const std::vector<Cue>& cues, double length) {
        scenario::ScenarioEngine level(GateAcross::collisionRows());
        const auto gate = GateAcross::add(level, HEALTH);
        const auto unit = make(level);
        Attempt a{play(level, rate, cues, gate, length - 1e-9, [] { return false; }), unit};
        level.endAttempt(unit);
        return a;
    }

    // The unit's replay at `rate`, beside a shooter that the player holds
    // still, until the ghost has left the level.
    static Pace replay(const test::FrameRate& rate, const std::shared_ptr<ecs::Entity>& unit) {
        scenario::ScenarioEngine level(GateAcross::collisionRows());
        const auto gate = GateAcross::add(level, HEALTH);
        level.player(std::make_shared<entities::units::Shooter>(), 40, 200);
        level.ghost(unit);
        return play(level, rate, {}, gate, 10, [&] { return unit->engine() == nullptr; });
    }

    static void expectSamePace(const Pace& attempt, const Pace& ghost, double within) {
        EXPECT_EQ(attempt.strike.has_value(), ghost.strike.has_value());
        if (attempt.strike && ghost.strike) {
            EXPECT_NEAR(*ghost.strike, *attempt.strike, within) << "the strike";
        }
        ASSERT_EQ(ghost.shots.size(), attempt.shots.size());
        for (std::size_t i = 0; i < attempt.shots.size(); ++i) {
            EXPECT_NEAR(ghost.shots[i], attempt.shots[i], within) << "shot " << i;
        }
        // The ghost leaves in the step after its recording's last.
        EXPECT_NEAR(ghost.end, attempt.end + StepClock::STEP, within) << "the end";
    }

    // A ram walks up at the gate and charges from 25 px below it, striking in
    // the sixth step of its dash; its recording lasts 1.8 s.
    static Attempt ramAttempt(const test::FrameRate& rate) {
        auto make = [](scenario::ScenarioEngine& level) -> std::shared_ptr<ecs::Entity> {
            return level.player(std::make_shared<entities::units::Dasher>(), 120,
                                GateAcross::STRIKE_Y + 45);
        };
        const std::vector<Cue> cues{
            {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
            {0.4, [](scenario::ScenarioEngine& l) { l.press(ControllerButton::A); }},
            {0.45, [](scenario::ScenarioEngine& l) { l.release(ControllerButton::A); }},
        };
        return attempt(rate, make, cues, 1.8);
    }

    // A flyer flies up beside the gate firing from 0.1 s to 1.2 s; its recording
    // lasts 1.5 s.
    static Attempt flyerAttempt(const test::FrameRate& rate) {
        auto make = [](scenario::ScenarioEngine& level) -> std::shared_ptr<ecs::Entity> {
            return level.player(std::make_shared<entities::units::Flyer>(), 200, 220);
        };
        const std::vector<Cue> cues{
            {0, [](scenario::ScenarioEngine& l) { l.hold(ControllerButton::UP); }},
            {0.1, [](scenario::ScenarioEngine& l) { l.press(ControllerButton::A); }},
            {1.2, [](scenario::ScenarioEngine& l) { l.release(ControllerButton::A); }},
        };
        return attempt(rate, make, cues, 1.5);
    }

    static constexpr double HEALTH = 100;
};

TEST_F(GhostPaceTest, AGhostKeepsItsAttemptsPaceAtEveryFrameRate) {
    const test::FrameRate& window = test::sixtyFps();
    for (const test::FrameRate& rate : test::frameRates()) {
        for (const bool recordedAtRate : {true, false}) {
            const test::FrameRate& recorded = recordedAtRate ? rate : window;
            const test::FrameRate& replayed = recordedAtRate ? window : rate;
            const double within = test::seenWithin(recorded, replayed);
            {
                SCOPED_TRACE("a ram recorded at " + recorded.name + ", replayed at " +
                             replayed.name);
                const Attempt ram = ramAttempt(recorded);
                ASSERT_TRUE(ram.pace.strike);
                EXPECT_NEAR(*ram.pace.strike, 0.5, 0.05);
                expectSamePace(ram.pace, replay(replayed, ram.unit), within);
            }
            {
                SCOPED_TRACE("a flyer recorded at " + recorded.name + ", replayed at " +
                             replayed.name);
                const Attempt flyer = flyerAttempt(recorded);
                // A pair every 13 steps while the button is held, 0.1 s to 1.2 s: six.
                EXPECT_EQ(flyer.pace.shots.size(), 12u);
                expectSamePace(flyer.pace, replay(replayed, flyer.unit), within);
            }
        }
    }
}

} // namespace
