#pragma once

// The battle benchmarks' player: where on "battle" each recorded flyer heads
// (below the rows of archers, within their reach) and an autopilot that holds
// W, A, S, D towards such a spot, firing with the space bar.

#include "src/GameMain.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/UnitEntity.h"

#include "kit/Keyboard.h"
#include "kit/headless/HeadlessBackend.h"

#include <array>

namespace bench {

struct Spot {
    double x;
    double y;
};

// Six for the earlier attempts (attempt g heads for spot g % 6), the last for
// the player's flyer.
constexpr std::array<Spot, 7> BATTLE_SPOTS{{
    {64, 414},
    {192, 414},
    {64, 300},
    {192, 300},
    {64, 172},
    {64, 66},
    {192, 172},
}};

// Holds W, A, S, D towards a spot through the stage, as a person's keys.
class Autopilot {
public:
    explicit Autopilot(kit::headless::HeadlessBackend& backend) : backend_(backend) {}

    void steer(const GameMain& level, const Spot& spot) {
        const auto pos = level.player ? level.player->get<ecs::components::Pos>() : nullptr;
        if (!pos) {
            releaseAll();
            return;
        }
        constexpr double NEAR = 2;
        hold(LEFT, pos->x > spot.x + NEAR);
        hold(RIGHT, pos->x < spot.x - NEAR);
        hold(UP, pos->y > spot.y + NEAR);
        hold(DOWN, pos->y < spot.y - NEAR);
    }

    void fire(bool down) { hold(FIRE, down); }

    void releaseAll() {
        for (int i = 0; i < KEYS; ++i) {
            hold(i, false);
        }
    }

private:
    enum { LEFT, RIGHT, UP, DOWN, FIRE, KEYS };
    static constexpr std::array<int, KEYS> CODES{'A', 'D', 'W', 'S', kit::Keyboard::SPACE};

    void hold(int key, bool down) {
        if (down_[key] == down) {
            return;
        }
        down_[key] = down;
        if (down) {
            backend_.keyDown(CODES[key]);
        } else {
            backend_.keyUp(CODES[key]);
        }
    }

    kit::headless::HeadlessBackend& backend_;
    std::array<bool, KEYS> down_{};
};

} // namespace bench
