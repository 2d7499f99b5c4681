#pragma once

// GateAcross: a gate across a ram's way, on the cells (14, 10) to (15, 11) of
// a scenario level: its box spans x 112 to 128 and y 80 to 96, and a ram
// walking up stops with its position at y 100, its hit box then overlapping
// the gate's.

#include "src/entities/Gate.h"
#include "tests/support/ScenarioEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GateAcross {
    static std::vector<std::string> collisionRows() {
        std::vector<std::string> rows = scenario::openRows();
        for (int row : {10, 11}) {
            rows[row][14] = '#';
            rows[row][15] = '#';
        }
        return rows;
    }
    // The gate, of that health, registered with the level.
    static std::shared_ptr<entities::Gate> add(scenario::ScenarioEngine& level, double health) {
        return level.add(std::make_shared<entities::Gate>(TX, TY, health));
    }

    static constexpr std::int32_t TX = 14;
    static constexpr std::int32_t TY = 10;
    // Below this, the ram's hit box (y - 7.5 up to y - 0.5) touches the gate.
    static constexpr double STRIKE_Y = 103.5;
};
