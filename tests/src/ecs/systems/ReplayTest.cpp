// An attempt recorded by one engine and replayed on a copy of its unit by
// another, as a level replays the attempts before it.

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/systems/PlaySystem.h"
#include "src/ecs/systems/RecordSystem.h"

#include "RecordingText.h"
#include "tests/src/ecs/Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::testing::Probe;
using systems_test::text;

// What a frame shows of a unit: where it is, where it heads, what it carries
// (besides its Record or Play).
struct Seen {
    double x, y, dx, dy;
    std::set<std::string> classes;
    bool operator==(const Seen&) const = default;
};

Seen seen(const ecs::Entity& e) {
    Seen s{e.get<Pos>()->x, e.get<Pos>()->y, e.get<Direction>()->dx, e.get<Direction>()->dy, {}};
    for (const auto& [key, component] : e.cmp_map()) {
        if (key != Record::classKey() && key != Play::classKey()) {
            s.classes.emplace(key.name());
        }
    }
    return s;
}

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    out << "(" << s.x << ", " << s.y << ") heading (" << s.dx << ", " << s.dy << ") with";
    for (const auto& c : s.classes) {
        out << " " << c;
    }
    return out;
}

// A shot as a shooter fires it: 3 right of and 10 above the unit, with its
// sound, flying at most 30 pixels.
std::shared_ptr<ecs::Entity> shot(const Pos& from) {
    auto e = std::make_shared<ecs::Entity>();
    e->add({std::make_shared<Pos>(from.x + 3, from.y - 10), std::make_shared<Sound>("pew"),
            std::make_shared<Distance>(0, 30)});
    return e;
}

// The systems a shot meets after the replay, reduced to what matters here: it
// flies 10 pixels up a frame until its distance is spent, its sound is played
// (taken) once, and a tagged entity leaves the engine. Returns the sound's.
std::shared_ptr<Probe> addFlight(ecs::Engine& engine) {
    auto fly = std::make_shared<Probe>(ecs::classes<Pos, Distance>(), [](ecs::Entity& e) {
        const auto distance = e.get<Distance>();
        e.get<Pos>()->y -= 10;
        distance->traveled += 10;
        if (distance->traveled >= *distance->max) {
            e.add({std::make_shared<Remove>()});
        }
    });
    auto sound = std::make_shared<Probe>(ecs::classes<Sound>(),
                                         [](ecs::Entity& e) { e.remove_cls<Sound>(); });
    auto remove = std::make_shared<Probe>(ecs::classes<Remove>(), [](ecs::Entity& e) {
        e.remove_cls<Remove>();
        if (auto* engine = e.engine()) {
            engine->removeEntities({e.shared_from_this()});
        }
    });
    engine.addSystems({fly, sound, remove});
    return sound;
}

// The attempt: the unit moves, turns, dashes (gaining a Dash and losing it
// again) and fires twice between two frames. The controller's part is played
// by hand: it keeps the previous heading in `prev` before setting a new one.
struct Attempt {
    ecs::Engine engine;
    std::shared_ptr<ecs::Entity> unit = std::make_shared<ecs::Entity>();
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(0, 0);
    std::shared_ptr<Direction> dir = std::make_shared<Direction>(0, 0);
    std::shared_ptr<Speed> speed = std::make_shared<Speed>(50);
    std::shared_ptr<Record> record;
    std::vector<Seen> frames;
    std::vector<std::shared_ptr<ecs::Entity>> shots;

    Attempt() {
        engine.addSystems({std::make_shared<ecs::systems::RecordSystem>()});
        unit->add({pos, dir, speed});
        record = std::make_shared<Record>(*unit);
        unit->add({record});
        engine.addEntities({unit});

        step(1, 0, 1, 0);
        step(2, 0, 1, 0);
        unit->add({std::make_shared<Dash>(dir, speed)});
        step(5, 0, 1, 0);
        step(5, -3, 0, -1);
        unit->remove_cls<Dash>();
        fire();
        fire();
        step(5, -3, 0, -1);
        step(5, -3, 0, -1);
    }

    void step(double x, double y, double dx, double dy) {
        dir->prev = {dir->dx, dir->dy};
        dir->dx = dx;
        dir->dy = dy;
        pos->x = x;
        pos->y = y;
        engine.update(1.0 / 60);
        frames.push_back(seen(*unit));
    }

    void fire() {
        shots.push_back(shot(*pos));
        record->add.push_back(Update::SPAWN(shots.back()));
    }
};

// The unit's copy, with the components the unit had when its recording began,
// replayed in an engine of its own.
struct Replay {
    ecs::Engine engine;
    std::shared_ptr<ecs::Entity> ghost = std::make_shared<ecs::Entity>();
    std::shared_ptr<Play> play;
    std::shared_ptr<Probe> sounds;

    explicit Replay(const Attempt& attempt)
        : play(std::make_shared<Play>(attempt.record->updates)) {
        engine.addSystems({std::make_shared<ecs::systems::PlaySystem>()});
        sounds = addFlight(engine);
        ghost->add({std::make_shared<Pos>(40, 40), std::make_shared<Direction>(0, 0),
                    std::make_shared<Speed>(50), play});
        engine.addEntities({ghost});
    }

    void frame() { engine.update(1.0 / 60); }
};

TEST(Replay, RecordingOfTheAttempt) {
    const Attempt attempt;
    EXPECT_EQ(text(*attempt.record->updates), (std::vector<std::string>{
                                                  "POS(1, 0) DIR(1, 0)",
                                                  "POS(2, 0)",
                                                  "ADD_CMPS(Dash) POS(5, 0)",
                                                  "POS(5, -3) DIR(0, -1)",
                                                  "SPAWN SPAWN RM_CMPS(Dash) POS(5, -3)",
                                                  "POS(5, -3)",
                                              }));
    // The second shot first.
    const auto& shots = *(*attempt.record->updates)[4];
    EXPECT_EQ(shots[0].as<Update::SpawnArgs>()->entity, attempt.shots[1]);
    EXPECT_EQ(shots[1].as<Update::SpawnArgs>()->entity, attempt.shots[0]);
}

// Position, heading and components match the attempt frame for frame; both
// shots join the replaying engine in their frame; after the last frame the
// copy tags itself and leaves.
TEST(Replay, CopyRepeatsTheAttemptFrameForFrame) {
    const Attempt attempt;
    Replay replay(attempt);
    for (size_t f = 0; f < attempt.frames.size(); ++f) {
        replay.frame();
        EXPECT_EQ(seen(*replay.ghost), attempt.frames[f]) << "frame " << f;
        const bool fired = f >= 4;
        for (const auto& s : attempt.shots) {
            EXPECT_EQ(replay.engine.ent_map().contains(s->ID), fired && f < 6) << "frame " << f;
        }
    }
    EXPECT_EQ(replay.ghost->engine(), &replay.engine);
    replay.frame();
    EXPECT_EQ(replay.ghost->engine(), nullptr);
}

// What the shots look like at the end of the frame they join and of the frame
// after: height, distance flown, times their sound played, in the engine.
std::vector<std::string> shotsAsReplayed(Replay& replay, const Attempt& attempt) {
    std::vector<std::string> out;
    replay.sounds->visited.clear();
    for (size_t f = 0; f <= attempt.frames.size(); ++f) {
        replay.frame();
        if (f == 4 || f == 5) {
            for (const auto& s : attempt.shots) {
                const auto played =
                    std::count(replay.sounds->visited.begin(), replay.sounds->visited.end(), s->ID);
                out.push_back(morv::geom::formatFloat(s->get<Pos>()->y) + " " +
                              morv::geom::formatFloat(s->get<Distance>()->traveled) + " played " +
                              std::to_string(played) + (s->engine() ? " in" : " out"));
            }
        }
    }
    return out;
}

// A rewound recording replays its shots as they were fired, not from where
// their last replay left them (spent, silent, out of the engine).
TEST(Replay, RewoundRecordingGivesTheSameShots) {
    const Attempt attempt;
    Replay replay(attempt);
    const auto first = shotsAsReplayed(replay, attempt);
    // Fired at (5, -3), 10 pixels up, then flown 10 pixels in their first frame.
    EXPECT_EQ(first, (std::vector<std::string>{"-23 10 played 1 in", "-23 10 played 1 in",
                                               "-33 20 played 1 in", "-33 20 played 1 in"}));
    // Keep flying until both are spent and gone.
    replay.frame();
    for (const auto& s : attempt.shots) {
        ASSERT_EQ(s->engine(), nullptr);
        ASSERT_EQ(s->get<Distance>()->traveled, 30);
    }

    // As a new level does: rewind, take the tag off, register the copy again.
    replay.play->next = 0;
    replay.ghost->remove_cls<Remove>();
    replay.engine.addEntities({replay.ghost});
    EXPECT_EQ(shotsAsReplayed(replay, attempt), first);

    // And in another engine, as the next level on the map.
    Replay next(attempt);
    EXPECT_EQ(shotsAsReplayed(next, attempt), first);
}

} // namespace
