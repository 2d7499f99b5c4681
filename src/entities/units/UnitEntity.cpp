/*
 * Supplies the body components that ground units share, as fresh instances on each call so that no
 * two units share one component.
 */
#include "src/entities/units/UnitEntity.h"

#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Hitbox.h"
#include "src/shared/HitGroup.h"

#include <vector>

namespace entities::units {

namespace {

constexpr double HITBOX_WIDTH = 6;
constexpr double HITBOX_HEIGHT = 7;
constexpr double HITBOX_SHIFT_Y = -4;
constexpr double BOX_X = -6;
constexpr double BOX_Y = -10;
constexpr double BOX_WIDTH = 12;
constexpr double BOX_HEIGHT = 10;

} // namespace

std::shared_ptr<ecs::components::Hitbox> UnitEntity::groundHitbox() {
    // A 6 x 7 box in the PLAYER group that acts only with ENEMY boxes, shifted 0 across and -4
    // down.
    return std::make_shared<ecs::components::Hitbox>(
        HitGroup::PLAYER, std::vector<HitGroup>{HitGroup::ENEMY}, HITBOX_WIDTH, HITBOX_HEIGHT, 0,
        HITBOX_SHIFT_Y);
}

std::shared_ptr<ecs::components::BoundingBox> UnitEntity::groundBoundingBox() {
    // Spans x from -6 to 6 and y from -10 to 0 around the position.
    return std::make_shared<ecs::components::BoundingBox>(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT);
}

} // namespace entities::units
