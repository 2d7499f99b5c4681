/*
 * Builds a flyer shot around a Pos it is handed. It is a sprite heading (0, -1) at 150 per second
 * with a Distance limit of 150, and a 3 by 3 hit box in the player-projectile group that reports
 * enemy boxes. It also carries a launch sound, sprite rendering and a particle trail from trail().
 * The hit box reaches the shot only through a weak EntityRef. onHit damages the touched entity by
 * 5 and marks the shot with Remove.
 */
#include "src/entities/FlyerProjectile.h"

#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/shared/HitGroup.h"

#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace entities {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_flyer_proj";
constexpr const char* SOUND = "flyp";
constexpr double SPEED = 150;
constexpr double RANGE = 150;
constexpr double DAMAGE = 5;
// With HITBOX_SHIFT, the box is 3 by 3 and shifted by -1.5 on both axes, which is half its size.
constexpr double HITBOX_SIZE = 3;
constexpr double HITBOX_SHIFT = -1.5;

// The trail: short-lived sparks thrown up the screen.
constexpr RangeF TRAIL_ANGLE{-std::numbers::pi / 2, -std::numbers::pi / 2};
constexpr RangeF TRAIL_SPEED{50, 100};
constexpr RangeI TRAIL_PARTICLES_PER_EMIT{1, 3};
constexpr RangeF TRAIL_TTL{0.1, 0.2};
constexpr RangeF TRAIL_INTERVAL{0.01, 0.02};
constexpr RangeF TRAIL_RADIUS{1.5, 1.5};
// Fire: orange and yellow.
const std::vector<std::int32_t> TRAIL_COLORS{17, 20};

// Returns a fresh emitter on each call, so no two shots share trail state.
std::shared_ptr<ParticleEmitter> trail() {
    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->angle = TRAIL_ANGLE;
    emitter->speed = TRAIL_SPEED;
    emitter->particles_per_emit = TRAIL_PARTICLES_PER_EMIT;
    emitter->ttl = TRAIL_TTL;
    emitter->interval = TRAIL_INTERVAL;
    emitter->colors = TRAIL_COLORS;
    emitter->radius = TRAIL_RADIUS;
    return emitter;
}

} // namespace

FlyerProjectile::FlyerProjectile(std::shared_ptr<Pos> pos) {
    const ecs::EntityRef<FlyerProjectile> self(*this);
    // `pos` is moved in as given, so the caller's Pos object becomes the shot's position.
    add({std::move(pos), std::make_shared<Sprite>(SPRITE), std::make_shared<Direction>(0, -1),
         std::make_shared<Speed>(SPEED), std::make_shared<Move>(),
         std::make_shared<Distance>(0, RANGE),
         std::make_shared<Hitbox>(HitGroup::PLAYER_PROJECTILE,
                                  std::vector<HitGroup>{HitGroup::ENEMY}, HITBOX_SIZE, HITBOX_SIZE,
                                  HITBOX_SHIFT, HITBOX_SHIFT,
                                  [self](ecs::Entity& other, double ox, double oy) {
                                      if (const auto me = self.lock()) {
                                          me->onHit(other, ox, oy);
                                      }
                                  }),
         std::make_shared<Sound>(SOUND), std::make_shared<SpriteRender>(), trail()});
}

// The hit offsets are unused. Each call adds Damage, and the shot only marks itself with Remove.
void FlyerProjectile::onHit(ecs::Entity& other, double, double) {
    other.add({std::make_shared<Damage>(DAMAGE)});
    add({std::make_shared<Remove>()});
}

} // namespace entities
