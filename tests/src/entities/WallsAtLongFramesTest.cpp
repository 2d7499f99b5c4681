// Walls, closed gates and the map's edges hold ground movers whatever the
// frame's time: a walking ram, a charging ram and a knight in every column
// below a row of walls with a gate, frame after frame, some or all of the
// frames long. At 60 frames a second they move alike on every clock.

#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/Gate.h"
#include "src/entities/Knight.h"
#include "src/entities/units/Dasher.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameRates.h"
#include "tests/support/ScenarioEngine.h"

#include "kit/Random.h"
#include "morv/RNG.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::units::Dasher;
using morv::input::ControllerButton;

constexpr int COLS = 32;
constexpr int ROWS = 30;
// The wall: rows 10 and 11, y 80 to 96, across the map; the gate on columns
// 14 and 15 of it. A body (radius 4) below it stands at y 100 or lower.
constexpr int WALL_ROW = 10;
constexpr double BELOW_WALL = (WALL_ROW + 2) * 8 + 4;
constexpr int GATE_COLUMN = 14;
// More than enough to break the gate, were nothing to hold it.
constexpr double GATE_HEALTH = 100000;

std::vector<std::string> wallRows() {
    std::vector<std::string> rows(ROWS, std::string(COLS, '.'));
    rows[WALL_ROW].assign(COLS, '#');
    rows[WALL_ROW + 1].assign(COLS, '#');
    return rows;
}

enum class Kind { WALKING_RAM, CHARGING_RAM, KNIGHT };

struct Timing {
    std::string name;
    // The time of frame i.
    std::function<double(int)> dt;
};

// Frame times: now and then long (one frame in six), or every frame long.
std::vector<Timing> timings() {
    std::vector<Timing> all;
    for (const char* name : {"1/60 s", "60 fps", "60 fps, a late frame in ten"}) {
        for (const test::FrameRate& rate : test::frameRates()) {
            if (rate.name == name) {
                all.push_back({rate.name, [&rate](int i) { return rate.dt(std::size_t(i)); }});
            }
        }
    }
    for (const double longFrame : {0.05, 0.1, 0.25, 1.0}) {
        all.push_back({std::to_string(longFrame) + " s now and then",
                       [longFrame](int i) { return i % 6 == 5 ? longFrame : scenario::FRAME; }});
        all.push_back(
            {std::to_string(longFrame) + " s every frame", [longFrame](int) { return longFrame; }});
    }
    return all;
}

// Everything one run did: its movers' positions frame by frame, bit for bit,
// folded into one number, and the columns whose mover went where it cannot.
struct Outcome {
    std::uint64_t digest = 1469598103934665603ull;
    std::vector<int> crossed;
    std::vector<int> offTheMap;
    int charges = 0;

    void fold(double v) { digest = (digest ^ std::bit_cast<std::uint64_t>(v)) * 1099511628211ull; }
};

// How the movers go: straight up from the middle of their columns, or up and
// to the right from spots that are no multiple of a power of two, where a
// step taken in other parts would round differently.
enum class Approach { STRAIGHT, DIAGONAL };

// One mover in each column, below the wall, going up: a ram walking or
// charging again each time its dash ends, or a knight after a unit standing
// just above the wall. Runs for at least six seconds and 24 frames.
Outcome run(Kind kind, const Timing& timing, Approach approach = Approach::STRAIGHT) {
    const bool diagonal = approach == Approach::DIAGONAL;
    // Every run draws the same numbers, whichever ran before it.
    morv::RNG::seed(5);
    kit::Random::seed(5);
    scenario::ScenarioEngine level(wallRows());
    level.add(std::make_shared<entities::Gate>(GATE_COLUMN, WALL_ROW, GATE_HEALTH));
    std::vector<std::shared_ptr<Pos>> movers;
    for (int column = 0; column < COLS; ++column) {
        const double x = column * 8 + 4 + (diagonal ? 0.3 + 0.01 * column : 0);
        const double y = (kind == Kind::KNIGHT ? 110 : 150) + (diagonal ? 0.37 : 0);
        auto pos = std::make_shared<Pos>(x, y);
        if (kind == Kind::KNIGHT) {
            level.add(std::make_shared<entities::Knight>(pos));
            // What it walks after: 36 pixels up, beyond the wall.
            auto target = std::make_shared<Dasher>();
            target->remove_cls<Controller>();
            target->add({std::make_shared<Pos>(diagonal ? x + 24 : x, 74)});
            level.add(target);
        } else {
            auto ram = std::make_shared<Dasher>();
            ram->add({pos});
            level.add(ram);
        }
        movers.push_back(pos);
    }
    if (kind != Kind::KNIGHT) {
        level.hold(ControllerButton::UP);
        if (diagonal) {
            level.hold(ControllerButton::RIGTH);
        }
    }

    Outcome outcome;
    std::vector<bool> crossed(COLS, false);
    std::vector<bool> off(COLS, false);
    double time = 0;
    for (int frame = 0; frame < 24 || time < 6 - 1e-9; ++frame) {
        if (kind == Kind::CHARGING_RAM) {
            // A press charges every ram not charging now.
            level.release(ControllerButton::A);
            level.press(ControllerButton::A);
            ++outcome.charges;
        }
        const double dt = timing.dt(frame);
        level.frame(dt);
        time += dt;
        for (int column = 0; column < COLS; ++column) {
            const Pos& p = *movers[static_cast<std::size_t>(column)];
            outcome.fold(p.x);
            outcome.fold(p.y);
            const auto c = static_cast<std::size_t>(column);
            if (!crossed[c] && !(p.y >= BELOW_WALL - 1e-9)) {
                crossed[c] = true;
                outcome.crossed.push_back(column);
            }
            if (!off[c] && !(p.x >= 4 - 1e-9 && p.x <= COLS * 8 - 4 + 1e-9 && p.y >= 4 - 1e-9 &&
                             p.y <= ROWS * 8 - 4 + 1e-9)) {
                off[c] = true;
                outcome.offTheMap.push_back(column);
            }
        }
    }
    return outcome;
}

// Seeded: the gold of a knight the rams might kill scatters alike in every run.
class WallsAtLongFrames : public test::SeededState<5> {};

std::string columns(const std::vector<int>& list) {
    std::string text;
    for (const int c : list) {
        text.append(" ").append(std::to_string(c));
    }
    return text.empty() ? " none" : text;
}

TEST_F(WallsAtLongFrames, NoGroundMoverCrossesAWallAGateOrTheMapsEdge) {
    const std::vector<std::pair<Kind, std::string>> kinds{{Kind::WALKING_RAM, "walking ram"},
                                                          {Kind::CHARGING_RAM, "charging ram"},
                                                          {Kind::KNIGHT, "knight"}};
    for (const auto& [kind, name] : kinds) {
        for (const Timing& timing : timings()) {
            for (const Approach approach : {Approach::STRAIGHT, Approach::DIAGONAL}) {
                const Outcome outcome = run(kind, timing, approach);
                EXPECT_TRUE(outcome.crossed.empty() && outcome.offTheMap.empty())
                    << name << (approach == Approach::DIAGONAL ? " diagonally" : "") << " at "
                    << timing.name << ": crossed in columns" << columns(outcome.crossed)
                    << "; off the map in columns" << columns(outcome.offTheMap);
            }
        }
    }
}

// At 60 frames a second, on any clock, every frame is one step of 1/60 s:
// every column's mover takes the same positions, frame by frame, as with
// frames of exactly 1/60 s (the recordings of attempts hold them).
TEST_F(WallsAtLongFrames, AtSixtyFramesASecondMoversMoveAlikeOnEveryClock) {
    struct Case {
        Kind kind;
        Approach approach;
        std::uint64_t digest;
    };
    const std::vector<Timing> all = timings();
    for (const Case& c :
         std::vector<Case>{{Kind::WALKING_RAM, Approach::STRAIGHT, 17344073891394431875ull},
                           {Kind::CHARGING_RAM, Approach::STRAIGHT, 1848147793639751899ull},
                           {Kind::KNIGHT, Approach::STRAIGHT, 15371185506865098727ull},
                           {Kind::WALKING_RAM, Approach::DIAGONAL, 15071836224546234043ull},
                           {Kind::CHARGING_RAM, Approach::DIAGONAL, 11536354439325777211ull},
                           {Kind::KNIGHT, Approach::DIAGONAL, 15434854772735990338ull}}) {
        for (std::size_t t = 0; t < 3; ++t) {
            const Outcome outcome = run(c.kind, all[t], c.approach);
            EXPECT_EQ(outcome.digest, c.digest)
                << static_cast<int>(c.kind)
                << (c.approach == Approach::DIAGONAL ? " diagonally" : "") << " at " << all[t].name;
        }
    }
}

} // namespace
