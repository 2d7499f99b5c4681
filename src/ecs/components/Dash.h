#pragma once

// Dash: a short burst of speed in the heading the entity had when the dash was
// built. Building it already raises the entity's Speed; `cancel` puts the
// original speed back.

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
};

} // namespace ecs::components
