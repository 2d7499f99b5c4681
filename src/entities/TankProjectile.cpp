/*
 * Builds the tank's shell as one entity whose components carry its flight, range, sound and hit
 * box. The hit box's callback reaches the shell only through an EntityRef and hands each hit to
 * onHit. onHit damages the entity struck, tags the shell with Remove and has the engine add an
 * Explosion built from it.
 */
#include "src/entities/TankProjectile.h"

#include "src/ecs/Engine.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/entities/Explosion.h"
#include "src/shared/HitGroup.h"

#include <utility>
#include <vector>

namespace entities {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_tank_proj";
constexpr const char* SOUND = "tank_shot";
constexpr double SPEED = 100;
constexpr double RANGE = 100;
constexpr double DAMAGE = 25;
// Used for both width and height, so the box is 2 x 2.
constexpr double HITBOX_SIZE = 2;
// The shift is minus half the box size, applied on both axes.
constexpr double HITBOX_SHIFT = -1;

} // namespace

TankProjectile::TankProjectile(std::shared_ptr<Pos> pos, const morv::geom::Vec& dir) {
    // The callback captures this reference, not `this`, and acts only when lock() yields the
    // shell.
    const ecs::EntityRef<TankProjectile> self(*this);
    add({std::move(pos), std::make_shared<TilemapMob>(), std::make_shared<Sprite>(SPRITE),
         std::make_shared<Direction>(dir.x, dir.y), std::make_shared<Speed>(SPEED),
         std::make_shared<Move>(), std::make_shared<Distance>(0, RANGE),
         std::make_shared<Sound>(SOUND),
         std::make_shared<Hitbox>(HitGroup::PLAYER_PROJECTILE,
                                  std::vector<HitGroup>{HitGroup::ENEMY}, HITBOX_SIZE, HITBOX_SIZE,
                                  HITBOX_SHIFT, HITBOX_SHIFT,
                                  [self](ecs::Entity& other, double ox, double oy) {
                                      if (const auto me = self.lock()) {
                                          me->onHit(other, ox, oy);
                                      }
                                  })});
}

void TankProjectile::onHit(ecs::Entity& other, double, double) {
    // Each hit adds one Damage of 25 to the entity struck; the offsets ox and oy are not used.
    other.add({std::make_shared<Damage>(DAMAGE)});
    add({std::make_shared<Remove>()});
    // Built now, so it stands where the shell was hit even though the shell
    // leaves in this frame.
    if (ecs::Engine* const engine = this->engine()) {
        engine->addEntities({std::make_shared<Explosion>(*this)});
    }
}

} // namespace entities
