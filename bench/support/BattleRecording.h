#pragma once

// BattleRecording: recorded attempts on "battle" for the benchmarks that
// replay them. Flyers are steered to the rows of archers, firing all the way,
// and recorded as a player would record them, each in a level with all the
// attempts before it. start() then builds a new level with a flyer and every
// recorded attempt, current on the console, the same seed every time, so the
// n-th frame after every start is the same frame.

#include "bench/support/BattlePilot.h"
#include "bench/support/GameConsole.h"
#include "src/GameMain.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Health.h"
#include "src/entities/units/Flyer.h"
#include "src/shared/GameData.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace bench {

class BattleRecording {
public:
    static constexpr std::uint64_t SEED = 21;
    // Frames an attempt is recorded for, unless its flyer dies first.
    static constexpr int RECORD_FRAMES = 900;

    // Records `attempts` attempts.
    explicit BattleRecording(std::size_t attempts) {
        for (std::size_t g = 0; g < attempts; ++g) {
            start();
            for (int f = 0; f < RECORD_FRAMES && !level_->show_dead; ++f) {
                pilot_.steer(*level_, BATTLE_SPOTS[g % (BATTLE_SPOTS.size() - 1)]);
                game_.frame();
            }
            level_->rec_player();
            attempts_.push_back(level_->prev_recorded->back());
        }
    }

    // A new level on "battle" with a flyer, firing, and every recorded
    // attempt, current; the seconds its construction took.
    double start() {
        pilot_.releaseAll();
        GameConsole::seedRandom(SEED);
        auto data = std::make_shared<GameData>();
        auto flyer = std::make_shared<entities::units::Flyer>();
        auto attempts = std::make_shared<GameMain::Attempts>(attempts_);
        const auto t0 = std::chrono::steady_clock::now();
        level_ = std::make_shared<GameMain>(game_.console(), "battle", data, flyer, attempts);
        const auto t1 = std::chrono::steady_clock::now();
        game_.console().setState(level_);
        pilot_.fire(true);
        return std::chrono::duration<double>(t1 - t0).count();
    }

    // The player's flyer loses all its health in the next frame.
    void strikeDown() {
        const auto& player = level_->player;
        const auto health = player ? player->get<ecs::components::Health>() : nullptr;
        if (health && !level_->show_dead) {
            player->add({std::make_shared<ecs::components::Damage>(health->current)});
        }
    }

    // Steers the player's flyer for the next frame.
    void steer() { pilot_.steer(*level_, BATTLE_SPOTS.back()); }

    GameConsole& game() { return game_; }
    // The level of the last start; reset() lets it go.
    const std::shared_ptr<GameMain>& level() const { return level_; }
    void reset() { level_.reset(); }

private:
    GameConsole game_{SEED};
    Autopilot pilot_{game_.backend};
    GameMain::Attempts attempts_;
    std::shared_ptr<GameMain> level_;
};

} // namespace bench
