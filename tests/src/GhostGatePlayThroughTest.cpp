// Replays that repeat their attempts where it matters, in the whole program
// played from an input script at 60 frames a second: a ram breaks the lower
// gate of "intro" and then dies; behind the shop its ghost breaks the gate
// again, and again in the next attempt, whose player stands clear of the
// archers and collects the gate's coins. Then two attempts that break the gate
// together, each doing part of it, replayed side by side.
//
// A level's frames are counted by its recordings: the player's record in a
// level with a player, the ghosts' replay otherwise (every ghost of a level
// starts from its first frame with the level).

#include "src/GameMain.h"
#include "src/Shop.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Record.h"
#include "src/entities/Gate.h"
#include "src/entities/Gold.h"
#include "src/entities/units/UnitEntity.h"
#include "src/shared/GameData.h"
#include "tests/support/ProgramRun.h"

#include "morv/MORV.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t SEED = 7;

// The lower gate of "intro" (health 30), by its top-left cell.
constexpr std::int32_t GATE_TX = 14;
constexpr std::int32_t GATE_TY = 40;
constexpr double GATE_HEALTH = 30;

// One charge at the gate from below, starting at backend frame `at`: back off
// for half a second (S), walk at the gate again (W) and dash two frames later.
// From this run-up each charge deals 6.67.
std::string charge(int at) {
    std::ostringstream out;
    out << at << " key W up\n"
        << at << " key S down\n"
        << at + 29 << " key S up\n"
        << at + 29 << " key W down\n"
        << at + 31 << " key SPACE down\n"
        << at + 32 << " key SPACE up\n";
    return out.str();
}
std::string charges(int from, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += charge(from + 43 * i);
    }
    return out + std::to_string(from + 43 * count) + " key W up\n";
}

// The menu's "Новая игра", then the ram of attempt 1 up the path to just below
// the lower gate (the archer beside the gate shoots it from there on).
const std::string START = "62 key ENTER down\n"
                          "63 key ENTER up\n"
                          "154 key W down\n";

// What one level of "intro" did to the lower gate, frame by frame of its
// recordings.
struct GateLog {
    std::weak_ptr<GameMain> level;
    bool withPlayer = false;
    std::size_t attempts = 0;
    // (frame, health) at every change of the gate's health.
    std::vector<std::pair<std::int32_t, double>> health;
    // The frame the gate's health reached 0.
    std::optional<std::int32_t> broken;
    // Coins in the level once the gate has left it.
    std::optional<std::size_t> coins;
    bool operator==(const GateLog& o) const { return health == o.health && broken == o.broken; }
};

std::int32_t levelFrame(const GameMain& level) {
    if (level.player) {
        const auto record = level.player->get<ecs::components::Record>();
        return record ? static_cast<std::int32_t>(record->updates->size()) : -1;
    }
    if (level.prev_recorded->empty()) {
        return -1;
    }
    return level.prev_recorded->back()->get<ecs::components::Play>()->next;
}

template <class T>
std::vector<std::shared_ptr<T>> entitiesOf(const GameMain& level) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto slot : level.ecs_engine->ent_map()) {
        if (auto e = std::dynamic_pointer_cast<T>(level.ecs_engine->ent_map().get(slot.id))) {
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::shared_ptr<entities::Gate> lowerGate(const GameMain& level) {
    for (const auto& gate : entitiesOf<entities::Gate>(level)) {
        if (gate->tx == GATE_TX && gate->ty == GATE_TY) {
            return gate;
        }
    }
    return nullptr;
}

// The whole program from the script: every level of "intro" it built, in
// order, with what it did to the lower gate; the money while a shop was
// current and at the end.
struct Played {
    std::vector<GateLog> levels;
    std::vector<std::int32_t> moneyInShops;
    std::int32_t money = -1;

    GateLog& logOf(const std::shared_ptr<GameMain>& level) {
        for (GateLog& log : levels) {
            if (log.level.lock() == level) {
                return log;
            }
        }
        GateLog log;
        log.level = level;
        log.withPlayer = level->player != nullptr;
        log.attempts = level->prev_recorded->size();
        log.health.emplace_back(0, GATE_HEALTH);
        levels.push_back(std::move(log));
        return levels.back();
    }

    void look(const std::shared_ptr<GameMain>& level) {
        if (!level || level->map_name != "intro") {
            return;
        }
        GateLog& log = logOf(level);
        const auto gate = lowerGate(*level);
        if (!gate) {
            if (log.broken && !log.coins) {
                log.coins = entitiesOf<entities::Gold>(*level).size();
            }
            return;
        }
        const double health = gate->get<ecs::components::Health>()->current;
        if (health != log.health.back().second) {
            log.health.emplace_back(levelFrame(*level), health);
            if (health <= 0 && !log.broken) {
                log.broken = levelFrame(*level);
            }
        }
    }
};

Played play(const std::string& script, int frames) {
    Played result;
    test::ProgramRun run(SEED, test::InputScript::parse(script));
    run.run(frames, [&](morv::MORV& console) {
        const std::shared_ptr<morv::State>& state = console.state();
        const auto lookAt = [&](const std::shared_ptr<morv::State>& s) {
            if (const auto shop = std::dynamic_pointer_cast<Shop>(s)) {
                result.look(shop->game);
            } else {
                result.look(std::dynamic_pointer_cast<GameMain>(s));
            }
        };
        if (const auto transition = std::dynamic_pointer_cast<Transition>(state)) {
            lookAt(transition->from);
            lookAt(transition->to);
        } else {
            lookAt(state);
        }
        if (const auto shop = std::dynamic_pointer_cast<Shop>(state)) {
            result.moneyInShops.push_back(shop->game->data->money);
        }
        for (const auto& log : result.levels) {
            if (const auto level = log.level.lock()) {
                result.money = level->data->money;
            }
        }
    });
    return result;
}

std::ostream& operator<<(std::ostream& out, const GateLog& log) {
    out << (log.withPlayer ? "with a player" : "behind the shop") << ", " << log.attempts
        << " earlier attempts, health by frame:";
    for (const auto& [frame, health] : log.health) {
        out << " " << frame << ":" << health;
    }
    return out;
}

TEST(GhostGatePlayThrough, TheGhostBreaksTheGateBehindTheShopAndInTheNextAttempt) {
    const std::string script = START +
                               // Five charges break the gate (its coins reach
                               // the ram, 50); the ram stays and dies.
                               charges(490, 5) +
                               // Behind the shop the ghost breaks the gate again
                               // (the shop's level has run 590 frames by 2100);
                               // Enter hires a ram, which stays at the spawn.
                               "2200 key ENTER down\n"
                               "2201 key ENTER up\n";
    const Played run = play(script, 3100);
    ASSERT_EQ(run.levels.size(), 3u);
    const GateLog& attempt = run.levels[0];
    const GateLog& behindShop = run.levels[1];
    const GateLog& next = run.levels[2];
    EXPECT_TRUE(attempt.withPlayer);
    EXPECT_FALSE(behindShop.withPlayer);
    EXPECT_EQ(behindShop.attempts, 1u);
    EXPECT_TRUE(next.withPlayer);
    EXPECT_EQ(next.attempts, 1u);

    ASSERT_TRUE(attempt.broken);
    EXPECT_EQ(attempt.health.size(), 6u); // five charges
    EXPECT_EQ(attempt.coins, 5u);
    EXPECT_EQ(behindShop, attempt);
    EXPECT_EQ(behindShop.coins, 5u);
    EXPECT_EQ(next, attempt);
    EXPECT_EQ(next.coins, 5u);

    // The ghost's coins behind the shop go to the ghost: the money stays what
    // the attempt collected; in the next attempt they fly to its player.
    ASSERT_FALSE(run.moneyInShops.empty());
    EXPECT_EQ(run.moneyInShops, std::vector<std::int32_t>(run.moneyInShops.size(), 50));
    EXPECT_EQ(run.money, 100);
}

TEST(GhostGatePlayThrough, TwoAttemptsThatBrokeTheGateTogetherBreakItAgain) {
    const std::string script = START +
                               // Attempt 1: two charges (13.3), then the archer.
                               charges(490, 2) +
                               "1600 key ENTER down\n"
                               "1601 key ENTER up\n"
                               // Attempt 2: up the path while the first ghost
                               // charges, then three charges of its own, which
                               // finish the gate; then the archer.
                               "1650 key W down\n" +
                               charges(2000, 3) +
                               // Attempt 3 stays at the spawn.
                               "3420 key ENTER down\n"
                               "3421 key ENTER up\n";
    const Played run = play(script, 4050);
    std::vector<const GateLog*> played;
    for (const GateLog& log : run.levels) {
        if (log.withPlayer) {
            played.push_back(&log);
        }
    }
    ASSERT_EQ(played.size(), 3u);
    const GateLog& first = *played[0];
    const GateLog& second = *played[1];
    const GateLog& third = *played[2];
    EXPECT_FALSE(first.broken);
    EXPECT_NEAR(first.health.back().second, GATE_HEALTH - 2 * 20.0 / 3, 1e-9);
    ASSERT_TRUE(second.broken);
    // Both attempts' charges, interleaved.
    EXPECT_EQ(second.health.size(), 6u);
    EXPECT_EQ(third.attempts, 2u);
    EXPECT_EQ(third, second);
    EXPECT_EQ(third.coins, 5u);
}

} // namespace
