#include "src/entities/Gate.h"

#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Speed.h"
#include "src/shared/StepClock.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/CleanState.h"
#include "tests/support/FrameRates.h"
#include "tests/support/TraceCapture.h"

#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Gate;
using entities::units::Dasher;
using morv::input::ControllerButton;
using small_level::health;
using small_level::SmallLevel;

class GateTest : public test::SeededState<18> {};

// The gate's cells; a ram standing below them, against their bottom edge (its
// body is a circle of 4 around its feet, its hit box reaches 7.5 above them).
constexpr std::int32_t TX = 10;
constexpr std::int32_t TY = 10;
constexpr double BELOW_X = TX * 8 + 8;
constexpr double AGAINST_Y = (TY + 2) * 8 + 4;

// A layer as text, a line per row, two characters a cell: its tile number, '.'
// when empty.
std::string picture(const SmallLevel& level, const std::string& layer) {
    std::string out;
    for (std::int32_t line = 0; line < small_level::ROWS; ++line) {
        for (std::int32_t col = 0; col < small_level::COLS; ++col) {
            const std::int32_t t = level.tile(layer, col, line);
            out += t < 0 ? ". " : t < 10 ? std::to_string(t) + " " : std::to_string(t);
        }
        out += '\n';
    }
    return out;
}

// Where the cell starts in a picture: two characters a cell, a line break a row.
std::size_t cellAt(std::int32_t col, std::int32_t line) {
    return static_cast<std::size_t>(line * (small_level::COLS * 2 + 1) + col * 2);
}

// A closed gate as the map draws it: solid cells, the closed picture 5 to 8.
std::shared_ptr<Gate> closedGate(SmallLevel& level, std::int32_t tx, std::int32_t ty,
                                 std::optional<double> hp = std::nullopt) {
    for (std::int32_t dy = 0; dy < 2; ++dy) {
        for (std::int32_t dx = 0; dx < 2; ++dx) {
            level.tilemaps["collision"]->set(tx + dx, ty + dy, 1);
            level.tilemaps["props_under"]->set(tx + dx, ty + dy, 5 + dy * 2 + dx);
        }
    }
    auto gate = std::make_shared<Gate>(tx, ty, hp);
    level.add({gate});
    return gate;
}

// The player's ram at (BELOW_X, y), pushing up: one frame to take the pad's
// direction.
std::shared_ptr<Dasher> ramPushingUp(SmallLevel& level, double y = AGAINST_Y) {
    auto ram = level.player(std::make_shared<Dasher>(), BELOW_X, y);
    level.hold(ControllerButton::UP);
    level.frame();
    return ram;
}

// The action button, pressed and released between frames: a moving ram dashes.
void charge(SmallLevel& level) {
    level.press(ControllerButton::A);
    level.release(ControllerButton::A);
}

// A dash deals 10 times the part of it already run when the dash system has
// passed, so more than 10 when the last step overshoots, by as much as a
// frame at 60 fps; the hit plays "hit0", cancels the dash and gives the ram
// its speed back. A ram against the gate strikes in the first step of a long
// frame, as in a frame at 60 fps.
TEST_F(GateTest, DashDamageGrowsWithTheRunOfTheDash) {
    struct Case {
        double remaining; // the dash's time before the frame
        double dt;
        double damage;
    };
    constexpr double STEP = StepClock::STEP;
    const Case cases[] = {
        {0.15, STEP, 10 * STEP / 0.15}, // struck in the first frame
        {0.1, STEP, 10 * (1 - (0.1 - STEP) / 0.15)},
        {STEP, STEP, 10},                              // the frame in which it runs out
        {0.01, STEP, 10 * (1 + (STEP - 0.01) / 0.15)}, // the last step overshoots
        // Frames of 16 and 20 ms are a step of 1/60 s; longer ones strike in
        // their first step.
        {0.1, 0.016, 10 * (1 - (0.1 - STEP) / 0.15)},
        {0.1, 0.02, 10 * (1 - (0.1 - STEP) / 0.15)},
        {0.01, 0.02, 10 * (1 + (STEP - 0.01) / 0.15)},
        {0.03, 0.05, 10 * (1 - (0.03 - STEP) / 0.15)},
        {0.01, 1, 10 * (1 + (STEP - 0.01) / 0.15)},
        {0.01, 1e9, 10 * (1 + (STEP - 0.01) / 0.15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        SmallLevel level;
        auto gate = closedGate(level, TX, TY);
        auto ram = ramPushingUp(level);
        level.sounds();
        charge(level);
        ASSERT_TRUE(ram->has<Dash>());
        ram->get<Dash>()->time = c.remaining;
        level.frame(c.dt);
        EXPECT_NEAR(health(*gate), 100 - c.damage, 1e-9);
        EXPECT_FALSE(ram->has<Dash>());
        EXPECT_EQ(ram->get<Speed>()->value, 50);
        EXPECT_EQ(level.sounds(), (std::vector<std::string>{"dash", "hit0"}));
        // Shown for 3 seconds from the step of the hit.
        const int steps = StepClock().advance(c.dt);
        EXPECT_NEAR(gate->get<HealthBar>()->time, 3 - (steps - 1) * STEP, 1e-9);
    }
}

// A ram that charges from below strikes once and stops: the gate stands, its
// cells still block, and the ram has its normal speed again.
TEST_F(GateTest, ChargingRamStrikesOnceAndStops) {
    SmallLevel level;
    auto gate = closedGate(level, TX, TY);
    auto ram = ramPushingUp(level, AGAINST_Y + 30);
    level.sounds();
    charge(level);
    level.run(1);
    EXPECT_LT(health(*gate), 100 - 10 * (1.0 / 60) / 0.15);
    EXPECT_GE(health(*gate), 90);
    EXPECT_FALSE(ram->has<Dash>());
    EXPECT_EQ(ram->get<Speed>()->value, 50);
    EXPECT_GE(ram->get<Pos>()->y, AGAINST_Y - 1e-9);
    EXPECT_EQ(level.sounds(), (std::vector<std::string>{"dash", "hit0"}));
    EXPECT_EQ(gate->engine(), &level.engine);
}

// One charge at a gate of 30 (the intro's lower gate) from gaps of 2 to 60
// pixels below it: the gaps from which it strikes, and what it deals from
// each, are the same at every frame rate and with long frames, as in the
// window at 60 fps. The dash runs 37.5 pixels (nine steps at 250 px/s) and
// its last hit pass sees the ram where eight took it, so it strikes from 36
// px but not 38, and deals more the longer it has run, 10 at most; the ram
// never passes the gate.
TEST_F(GateTest, AChargeStrikesFromTheSameGapsWithTheSameDamageAtEveryFrameRate) {
    struct Outcome {
        int strikes = 0;
        double damage = 0;
    };
    auto charge = [](double gap, const test::FrameRate& rate) {
        SmallLevel level;
        auto gate = closedGate(level, TX, TY, 30);
        auto ram = ramPushingUp(level, AGAINST_Y + gap);
        level.sounds();
        ::charge(level);
        Outcome outcome;
        // Half a second: the dash is long over.
        double played = 0;
        for (std::size_t f = 0; played < 0.5; ++f) {
            level.frame(rate.dt(f));
            played += std::min(rate.dt(f), StepClock::MOST_PLAYED);
            for (const std::string& name : level.sounds()) {
                outcome.strikes += name == "hit0" ? 1 : 0;
            }
            EXPECT_GE(ram->get<Pos>()->y, AGAINST_Y - 1e-9);
        }
        EXPECT_FALSE(ram->has<Dash>());
        EXPECT_EQ(ram->get<Speed>()->value, 50);
        outcome.damage = 30 - health(*gate);
        return outcome;
    };
    std::vector<test::FrameRate> rates = test::frameRates();
    for (const double longFrame : {0.1, 0.25, 1.0}) {
        rates.emplace_back(std::to_string(longFrame) + " s frames", std::vector<double>{longFrame});
    }
    double farthest = 0;
    double lastDamage = 0;
    for (double gap = 2; gap <= 60; gap += 2) {
        const Outcome window = charge(gap, test::sixtyFps());
        if (window.strikes > 0) {
            farthest = gap;
            EXPECT_GE(window.damage, lastDamage) << gap << " px";
            lastDamage = window.damage;
        }
        EXPECT_LE(window.strikes, 1);
        for (const test::FrameRate& rate : rates) {
            const Outcome other = charge(gap, rate);
            EXPECT_EQ(other.strikes, window.strikes) << gap << " px, " << rate.name;
            EXPECT_NEAR(other.damage, window.damage, 1e-9) << gap << " px, " << rate.name;
        }
    }
    EXPECT_EQ(farthest, 36);
    EXPECT_NEAR(lastDamage, 10, 1e-9);
}

// Rams charge until the gate's health is gone. The gate then opens: in every
// layer it names its 2 x 2 cells change (the collision cells empty, the
// picture shows tiles 15 to 18) and no other cell of any layer does; its five
// coins of 10 reach the ram, which can then walk through where the gate stood.
TEST_F(GateTest, OpensAtZeroHealthAndPaysFiftyInFiveCoins) {
    SmallLevel level;
    auto gate = closedGate(level, TX, TY, 20);
    auto ram = ramPushingUp(level);
    std::int32_t gold = 0;
    int coins = 0;
    ram->when_added<GoldAmount>([&](const std::shared_ptr<GoldAmount>& g) {
        gold += g->amount;
        ++coins;
    });
    std::map<std::string, std::string> expected;
    for (const auto& [name, layer] : level.tilemaps) {
        expected[name] = picture(level, name);
    }
    auto setCell = [](std::string& text, std::int32_t col, std::int32_t line, const char* t) {
        const std::size_t at = cellAt(col, line);
        text.replace(at, 2, t);
    };
    for (const auto& [col, line, open] :
         std::vector<std::tuple<std::int32_t, std::int32_t, const char*>>{
             {TX, TY, "15"}, {TX + 1, TY, "16"}, {TX, TY + 1, "17"}, {TX + 1, TY + 1, "18"}}) {
        setCell(expected["collision"], col, line, ". ");
        setCell(expected["props_under"], col, line, open);
    }

    for (int charges = 0; charges < 20 && gate->engine() != nullptr; ++charges) {
        level.release(ControllerButton::UP);
        level.hold(ControllerButton::DOWN);
        level.run(0.3);
        level.release(ControllerButton::DOWN);
        level.hold(ControllerButton::UP);
        level.frame();
        charge(level);
        level.runUntil([&] { return !ram->has<Dash>(); }, 1);
        if (health(*gate) <= 0) {
            EXPECT_EQ(level.count("entities.Gold"), 5u);
        }
        level.frame();
    }
    ASSERT_EQ(gate->engine(), nullptr);
    EXPECT_EQ(health(*gate), 0);
    for (const auto& [name, layer] : level.tilemaps) {
        EXPECT_EQ(picture(level, name), expected[name]) << name;
    }

    level.release(ControllerButton::UP);
    EXPECT_TRUE(level.runUntil([&] { return level.count("entities.Gold") == 0; }, 10));
    EXPECT_EQ(gold, 50);
    EXPECT_EQ(coins, 5);

    level.hold(ControllerButton::UP);
    level.run(1);
    EXPECT_LT(ram->get<Pos>()->y, TY * 8);
}

// Touching a gate without a dash does nothing, however long.
TEST_F(GateTest, UnitWithoutDashCausesNothing) {
    SmallLevel level;
    auto gate = closedGate(level, TX, TY);
    const std::string collision = picture(level, "collision");
    ramPushingUp(level);
    level.sounds();
    level.run(2);
    EXPECT_EQ(health(*gate), 100);
    EXPECT_EQ(gate->get<HealthBar>()->time, 0);
    EXPECT_TRUE(level.sounds().empty());
    EXPECT_EQ(gate->engine(), &level.engine);
    EXPECT_EQ(picture(level, "collision"), collision);
}

// A gate built with health 0 never opens, struck or not, since its health
// never changes; a negative one differs from its previous value of 0 from the
// start and opens in the first frame.
TEST_F(GateTest, HealthZeroNeverOpensNegativeOpensAtOnce) {
    struct Case {
        double health;
        bool opens;
    };
    for (const Case c : {Case{0, false}, Case{-5, true}}) {
        SCOPED_TRACE(c.health);
        SmallLevel level;
        auto gate = closedGate(level, TX, TY, c.health);
        ramPushingUp(level);
        charge(level);
        level.run(1);
        EXPECT_EQ(gate->engine() == nullptr, c.opens);
        EXPECT_EQ(level.tile("collision", TX, TY) < 0, c.opens);
        EXPECT_EQ(level.tile("props_under", TX + 1, TY + 1), c.opens ? 18 : 8);
    }
}

// A gate on a layer's last column or row, or past its edges, used to end the
// program when it opened; it writes the cells that lie in the layers, and the
// tile-map update skips the others with a trace line. Even the largest cell
// numbers open without overflowing the neighbour's column or row.
TEST_F(GateTest, OpeningWritesOnlyTheCellsInsideTheLayers) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t LAST_COL = small_level::COLS - 1;
    constexpr std::int32_t LAST_ROW = small_level::ROWS - 1;
    struct Case {
        std::int32_t tx;
        std::int32_t ty;
        // The cells inside the layers, in the order of the open picture.
        std::vector<std::vector<std::int32_t>> inside; // {col, row, tile}
        std::size_t skipped;                           // commands outside, both layers
    };
    const Case cases[] = {
        {LAST_COL, 4, {{LAST_COL, 4, 15}, {LAST_COL, 5, 17}}, 4},
        {4, LAST_ROW, {{4, LAST_ROW, 15}, {5, LAST_ROW, 16}}, 4},
        {LAST_COL, LAST_ROW, {{LAST_COL, LAST_ROW, 15}}, 6},
        {-1, -1, {{0, 0, 18}}, 6},
        {MAX, MAX, {}, 2},
        {MAX - 1, 0, {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tx) + ", " + std::to_string(c.ty));
        SmallLevel level;
        for (std::int32_t line = 0; line < small_level::ROWS; ++line) {
            for (std::int32_t col = 0; col < small_level::COLS; ++col) {
                level.tilemaps["collision"]->set(col, line, 1);
            }
        }
        auto gate = std::make_shared<Gate>(c.tx, c.ty);
        level.add({gate});
        gate->add({std::make_shared<Damage>(100)});
        test::TraceCapture trace;
        ASSERT_NO_THROW(level.run(0.1));
        EXPECT_EQ(gate->engine(), nullptr);
        EXPECT_EQ(level.count("entities.Gold"), 5u);
        std::size_t emptied = 0;
        std::size_t pictured = 0;
        for (std::int32_t line = 0; line < small_level::ROWS; ++line) {
            for (std::int32_t col = 0; col < small_level::COLS; ++col) {
                emptied += level.tile("collision", col, line) < 0 ? 1 : 0;
                pictured += level.tile("props_under", col, line) >= 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(emptied, c.inside.size());
        EXPECT_EQ(pictured, c.inside.size());
        for (const auto& cell : c.inside) {
            EXPECT_EQ(level.tile("collision", cell[0], cell[1]), -1);
            EXPECT_EQ(level.tile("props_under", cell[0], cell[1]), cell[2]);
        }
        EXPECT_EQ(trace.lines().size(), c.skipped);
    }
}

} // namespace
