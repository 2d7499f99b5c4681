/*
 * Builds the tank and fires its shells. The Cooldown is kept in a member and is also one of the
 * tank's components, so action_on reads and sets the same time the component holds. A press fires
 * only when can_fire is set, the cooldown time is exactly 0 and the tank has a Pos. Firing sets
 * the reload time, disarms the tank and makes two shells through projectile(): one goes to the
 * engine now, and one goes to the Record through Update::SPAWN.
 */
#include "src/entities/units/Tank.h"

#include "src/ecs/Engine.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Cooldown.h"
#include "src/ecs/components/DirectSprite.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Facing.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/components/Update.h"
#include "src/entities/TankProjectile.h"

#include "morv/geom/Vec.h"

#include <vector>

namespace entities::units {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE_HOR = "sp_tank_h";
constexpr const char* SPRITE_VER = "sp_tank_v";
constexpr double SPEED = 30;
constexpr double HEALTH = 100;
// Seconds between two shells.
constexpr double RELOAD_TIME = 3.0;
constexpr double BODY_RADIUS = 6;
constexpr morv::geom::Vec PIVOT{0.5, 0.5};
// The vertical sprite, unflipped, points the gun up.
constexpr morv::geom::Vec UNSTEERED_AIM{0, -1};

} // namespace

// The cooldown starts at 0, so the first press can fire at once.
Tank::Tank() : UnitEntity("Tank"), cooldown(std::make_shared<Cooldown>(0)) {
    add({std::make_shared<Speed>(SPEED), cooldown, std::make_shared<Direction>(0, 0),
         std::make_shared<Facing>(), std::make_shared<Controller>(true),
         std::make_shared<Invader>(), std::make_shared<Health>(HEALTH),
         std::make_shared<TilemapCollision>(BODY_RADIUS), groundHitbox(), groundBoundingBox(),
         std::make_shared<HealthBar>(), std::make_shared<TilemapMob>(),
         std::make_shared<Sprite>(SPRITE_VER, std::make_shared<morv::geom::Vec>(PIVOT)),
         std::make_shared<DirectSprite>(SPRITE_HOR, SPRITE_VER)});
}

std::shared_ptr<TankProjectile> Tank::projectile() const {
    const std::shared_ptr<Pos> at = get<Pos>();
    // The shell takes the Pos it is given as its own, so it gets a clone and not the tank's. A
    // tank without a Pos gives a default Pos, though action_on never fires then.
    auto pos = at ? at->clone() : std::make_shared<Pos>();
    // A facing of (0, 0) would leave the shell standing where it was fired,
    // never to be removed by its range.
    morv::geom::Vec aim = UNSTEERED_AIM;
    // A facing of (1, 0) aims right; a facing of (0, 0), or no Facing at all, keeps the aim at (0,
    // -1).
    if (const std::shared_ptr<Facing> facing = get<Facing>();
        facing && (facing->x != 0 || facing->y != 0)) {
        aim = {facing->x, facing->y};
    }
    return std::make_shared<TankProjectile>(std::move(pos), aim);
}

void Tank::action_on() {
    // A press refused here returns before can_fire is cleared, so a press during the cooldown does
    // not disarm the tank.
    if (!can_fire || cooldown->time != 0 || !has<Pos>()) {
        return;
    }
    cooldown->time = RELOAD_TIME;
    can_fire = false;
    if (ecs::Engine* const engine = this->engine()) {
        engine->addEntities({projectile()});
    }
    // The recording's shell, with the frame just ended, as the shooter's.
    if (const std::shared_ptr<Record> record = get<Record>()) {
        // A separate call, so the recorded shell gets its own cloned Pos.
        record->add_between_frames(Update::SPAWN(projectile()));
    }
}

void Tank::action_off() {
    can_fire = true;
}

} // namespace entities::units
