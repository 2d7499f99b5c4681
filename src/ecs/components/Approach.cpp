/*
 * Builds an Approach and, when its target has a Hitbox, draws the aim shift once at random.
 */
#include "src/ecs/components/Approach.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Hitbox.h"

#include "morv/RNG.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace ecs::components {

Approach::Approach(std::shared_ptr<Entity> entity, double min_radius)
    : entity(std::move(entity)), min_radius(min_radius) {
    const std::shared_ptr<Hitbox> hitbox = this->entity ? this->entity->get<Hitbox>() : nullptr;
    if (hitbox) {
        const double a = morv::RNG::rangef(0, 2 * std::numbers::pi);
        const double side = hitbox->width > hitbox->height ? hitbox->width : hitbox->height;
        // For example, a 10 by 4 box shifted (0, -2) with an angle of 0 gives a shift of (10, -2).
        shift = {hitbox->shift.x + std::cos(a) * side, hitbox->shift.y + std::sin(a) * side};
    }
}

} // namespace ecs::components
