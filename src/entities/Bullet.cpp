/*
 * Builds the player's bullet: a tile-map mob heading (0, -1) at 150 per second, with a Distance
 * limit of 50. It carries a Render callback that plots one pixel and a 1 by 1 player-group hit box
 * that reports enemy boxes. Both callbacks hold only a weak EntityRef, so they do nothing once the
 * bullet is gone. No Pos is added here, so the bullet neither draws nor sits anywhere until one is
 * supplied.
 */
#include "src/entities/Bullet.h"

#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Render.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/shared/HitGroup.h"

#include "morv/FrameBuffer.h"

#include <cstdint>
#include <memory>

namespace entities {

namespace {

using namespace ecs::components;

constexpr double SPEED = 150;
constexpr double RANGE = 50;
constexpr double DAMAGE = 5;
constexpr double HITBOX_WIDTH = 1;
constexpr double HITBOX_HEIGHT = 1;
// White.
constexpr std::int32_t COLOR = 29;

} // namespace

Bullet::Bullet() : ecs::Entity("Bullet") {
    // Both callbacks below capture this handle rather than `this`.
    const ecs::EntityRef<Bullet> self(*this);
    add({std::make_shared<TilemapMob>(), std::make_shared<Direction>(0, -1),
         std::make_shared<Move>(), std::make_shared<Speed>(SPEED),
         std::make_shared<Render>([self](morv::FrameBuffer& target) {
             if (const auto me = self.lock()) {
                 me->draw(target);
             }
         }),
         std::make_shared<Distance>(0, RANGE),
         std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector<HitGroup>{HitGroup::ENEMY},
                                  HITBOX_WIDTH, HITBOX_HEIGHT, 0, 0,
                                  [self](ecs::Entity& other, double ox, double oy) {
                                      if (const auto me = self.lock()) {
                                          me->onHit(other, ox, oy);
                                      }
                                  })});
}

// Each call adds Damage. Remove only marks the bullet, so further reports in the same pass still
// land.
void Bullet::onHit(ecs::Entity& other, double, double) {
    other.add({std::make_shared<Damage>(DAMAGE)});
    add({std::make_shared<Remove>()});
}

void Bullet::draw(morv::FrameBuffer& target) {
    const std::shared_ptr<Pos> pos = get<Pos>();
    // Until a Pos has been added the bullet draws nothing, since the constructor gives it none.
    if (!pos) {
        return;
    }
    // Both coordinates are rounded to whole pixels by the frame buffer before the colour is
    // plotted.
    target.seti(target.round(pos->x), target.round(pos->y), COLOR, true);
}

} // namespace entities
