/*
 * Builds a dash by saving the Speed's value and raising it, and records the Direction's heading at
 * that moment; cancel puts the saved speed back.
 */
#include "src/ecs/components/Dash.h"

#include <utility>

namespace ecs::components {

Dash::Dash(std::shared_ptr<Direction> dir, std::shared_ptr<Speed> spd, double speed, double time)
    : dir(std::move(dir)), spd(std::move(spd)), total_time(time), time(time) {
    if (this->spd) {
        original_speed = this->spd->value;
        this->spd->value = speed;
    }
    if (this->dir) {
        x = this->dir->dx;
        y = this->dir->dy;
    }
}

void Dash::cancel() {
    if (spd) {
        spd->value = original_speed;
    }
}

} // namespace ecs::components
