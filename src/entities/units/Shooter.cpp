/*
 * Builds the shooter from the shared ground body and fires it through action_on and action_off,
 * which the can_shoot flag ties together. A press fires only when armed and when the unit has a
 * Pos, and it disarms the unit; a release arms it again. Each shot calls createBullet twice. One
 * bullet goes to the engine at once. The other is wrapped in Update::SPAWN and handed to the
 * unit's Record, if it has one.
 */
#include "src/entities/units/Shooter.h"

#include "src/ecs/Engine.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/components/Update.h"
#include "src/entities/Bullet.h"

#include "morv/geom/Vec.h"

#include <vector>

namespace entities::units {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_shooter";
constexpr const char* SHOT_SOUND = "pew";
constexpr double SPEED = 40;
constexpr double HEALTH = 20;
constexpr double BODY_RADIUS = 3;
constexpr morv::geom::Vec PIVOT{0.5, 1};
// Where the gun's muzzle is, from the shooter's position.
constexpr morv::geom::Vec MUZZLE{3, -10};

} // namespace

Shooter::Shooter() : UnitEntity("Shooter") {
    add({std::make_shared<Speed>(SPEED), std::make_shared<Direction>(0, 0),
         std::make_shared<Controller>(), std::make_shared<Invader>(),
         std::make_shared<Health>(HEALTH), std::make_shared<TilemapCollision>(BODY_RADIUS),
         groundHitbox(), groundBoundingBox(), std::make_shared<HealthBar>(),
         std::make_shared<TilemapMob>(),
         std::make_shared<Sprite>(SPRITE, std::make_shared<morv::geom::Vec>(PIVOT))});
}

// Places a new bullet at the muzzle offset from the shooter: a shooter at (100, 50) fires from
// (103, 40). Without a Pos it would start at (3, -10), but action_on never calls it then.
std::shared_ptr<Bullet> Shooter::createBullet() const {
    const std::shared_ptr<Pos> at = get<Pos>();
    const double x = at ? at->x : 0;
    const double y = at ? at->y : 0;
    auto bullet = std::make_shared<Bullet>();
    bullet->add(
        {std::make_shared<Pos>(x + MUZZLE.x, y + MUZZLE.y), std::make_shared<Sound>(SHOT_SOUND)});
    return bullet;
}

void Shooter::action_on() {
    if (!can_shoot || !has<Pos>()) {
        return;
    }
    // Disarming happens before the engine check, so a press made while the unit has no engine
    // still uses up the arm.
    can_shoot = false;
    if (ecs::Engine* const engine = this->engine()) {
        engine->addEntities({createBullet()});
    }
    // The recording's own bullet, from the same place, registered only when a
    // replay reaches this moment: with the frame just ended, so it flies and
    // hits in the same frames as this one.
    if (const std::shared_ptr<Record> record = get<Record>()) {
        // A second createBullet call, not the bullet above, so the recorded bullet has its own Pos
        // and Sound.
        record->add_between_frames(Update::SPAWN(createBullet()));
    }
}

void Shooter::action_off() {
    // A release re-arms the unit whether or not the last press fired.
    can_shoot = true;
}

} // namespace entities::units
