#pragma once

// Dash: a short burst of speed in the heading the entity had when the dash was
// built. Building it already raises the entity's Speed; `cancel` puts the
// original speed back.
//
// A replayed unit gets its attempt's dash back as that attempt left it: a
// ghost has no Speed, so no dash pass counts it down again, and a gate it
// strikes reads the time the attempt's strike read.

#include "src/ecs/Component.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Speed.h"

#include <memory>

namespace ecs::components {

class Dash : public ComponentOf<Dash, "ecs.components.Dash"> {
public:
    Dash(std::shared_ptr<Direction> dir, std::shared_ptr<Speed> spd, double speed = 250,
         double time = 0.15);

    void cancel();

    double x = 0;
    double y = 0;
    double original_speed = 0;
    std::shared_ptr<Direction> dir;
    std::shared_ptr<Speed> spd;
    double total_time;
    double time;
    // Set when the dash system ends the dash because its time is up, in the
    // pass before any hit of that frame: a dash that ran out strikes nothing,
    // also when a replay carries it into that frame's hits.
    bool ran_out = false;
};

} // namespace ecs::components
