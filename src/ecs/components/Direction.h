#pragma once

// Direction: the heading the movement systems apply (not necessarily of unit
// length; (0, 0) stands still). `prev` is the heading before the controller
// system's last update, read by the recording to notice a change.

#include "src/ecs/Component.h"

namespace ecs::components {

class Direction : public ComponentOf<Direction, "ecs.components.Direction"> {
public:
    struct Delta {
        double dx = 0;
        double dy = 0;
    };

    Direction(double dx, double dy) { set(dx, dy); }

    // Sets the heading and a `prev` equal to it, so it counts as unchanged.
    void set(double newDx, double newDy) {
        dx = newDx;
        dy = newDy;
        prev = {newDx, newDy};
    }

    double dx = 0;
    double dy = 0;
    Delta prev;
};

} // namespace ecs::components
