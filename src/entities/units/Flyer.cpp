#include "src/entities/units/Flyer.h"

#include "src/ecs/EntityRef.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/ScreenPos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/ecs/components/StayOnMap.h"
#include "src/entities/FlyerProjectile.h"
#include "src/shared/HitGroup.h"

#include "morv/geom/Vec.h"

namespace entities::units {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_flyer";
constexpr double SPEED = 75;
constexpr double HEALTH = 50;
constexpr double HITBOX_WIDTH = 12;
constexpr double HITBOX_HEIGHT = 18;
constexpr double BOX_X = -8;
constexpr double BOX_Y = -20;
constexpr double BOX_WIDTH = 16;
constexpr double BOX_HEIGHT = 40;
// Held lower on the screen than the ground units, to see further ahead.
constexpr double SCREEN_POS = 0.8;
// Seconds between two pairs of shots.
constexpr double FIRE_INTERVAL = 0.2;
// The two guns, from the flyer's position: one each side, above it.
constexpr double GUN_SIDE = 9;
constexpr double GUN_HEIGHT = -9;

} // namespace

Flyer::Flyer() {
    add({std::make_shared<Controller>(), std::make_shared<Direction>(0, 0),
         std::make_shared<Move>(), std::make_shared<Speed>(SPEED), std::make_shared<Invader>(),
         std::make_shared<Health>(HEALTH),
         std::make_shared<BoundingBox>(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT),
         std::make_shared<HealthBar>(),
         std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector<HitGroup>{HitGroup::ENEMY},
                                  HITBOX_WIDTH, HITBOX_HEIGHT),
         std::make_shared<Sprite>(SPRITE), std::make_shared<SpriteRender>(),
         std::make_shared<ScreenPos>(SCREEN_POS),
         // Over walls, but not off the map: its hit box stays inside.
         std::make_shared<StayOnMap>(HITBOX_WIDTH / 2, HITBOX_HEIGHT / 2)});

    // A replay adds the attempt's own gun back, with the time it had when the
    // button was released; restarting it makes the ghost fire its first pair
    // in the frame of the press, as the attempt did.
    when_added<ecs::IntervalSpawn>(
        [](const std::shared_ptr<ecs::IntervalSpawn>& gun) { gun->time = gun->interval; });
}

std::vector<std::shared_ptr<ecs::Entity>> Flyer::spawn_bullets() const {
    const std::shared_ptr<Pos> at = get<Pos>();
    // A flyer tagged to leave fires no more: a ghost gets its Remove in the
    // frame after the last one of its attempt, which never fired in it.
    if (!at || has<Remove>()) {
        return {};
    }
    return {std::make_shared<FlyerProjectile>(
                std::make_shared<Pos>(at->x - GUN_SIDE, at->y + GUN_HEIGHT)),
            std::make_shared<FlyerProjectile>(
                std::make_shared<Pos>(at->x + GUN_SIDE, at->y + GUN_HEIGHT))};
}

void Flyer::action_on() {
    if (_action) {
        return;
    }
    const ecs::EntityRef<Flyer> self(*this);
    add({std::make_shared<ecs::IntervalSpawn>(FIRE_INTERVAL, [self] {
        const std::shared_ptr<Flyer> me = self.lock();
        return me ? me->spawn_bullets() : std::vector<std::shared_ptr<ecs::Entity>>{};
    })});
    _action = true;
}

void Flyer::action_off() {
    remove_cls<ecs::IntervalSpawn>();
    _action = false;
}

} // namespace entities::units
