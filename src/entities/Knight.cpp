/*
 * Builds the melee enemy and wires its behaviour through component callbacks. A Closest component
 * watches invaders within REACH and calls onTargetChange, which adds an Approach toward the new
 * target, or drops it and zeroes Direction. A Timer calls onAttack every STRIKE_INTERVAL, damaging
 * whatever Closest currently holds. Adding Death runs onDeath, which spawns an Explosion and three
 * coins through the engine and marks the knight with Remove. Every callback captures a weak
 * EntityRef, so none acts once the knight is gone.
 */
#include "src/entities/Knight.h"

#include "src/ecs/Engine.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Approach.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/components/Timer.h"
#include "src/entities/Explosion.h"
#include "src/entities/Gold.h"

#include "morv/geom/Vec.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace entities {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_knight";
constexpr double HEALTH = 50;
constexpr double SPEED = 50;
// The farthest invader it chooses, and how close it walks to its goal point.
constexpr double REACH = 40;
constexpr double APPROACH_RADIUS = 10;
constexpr double STRIKE_INTERVAL = 1.0;
constexpr double STRIKE_DAMAGE = 5;
constexpr const char* STRIKE_SOUND = "hit0";
constexpr int COINS = 3;
constexpr std::int32_t COIN_AMOUNT = 10;
constexpr double BODY_RADIUS = 4;

} // namespace

Knight::Knight(std::shared_ptr<Pos> pos) {
    ecs::EntityRef<Knight> self(*this);
    auto onChange = [self](const std::shared_ptr<ecs::Entity>& target) {
        if (const auto me = self.lock()) {
            me->onTargetChange(target);
        }
    };
    auto onStrike = [self]() {
        if (const auto me = self.lock()) {
            me->onAttack();
        }
    };
    // Touching a knight does nothing: only the player's side acts on its box.
    auto touched = [](ecs::Entity&, double, double) {};
    // A null pos is replaced by a default one. The knight starts with Direction (0, 0), so it
    // stands until a target appears. Its bounding box spans x from -6.5 to 6.5 and y from -20 to
    // 0, ending at pos. Its 11 by 15 hit box is shifted 8.5 up.
    add({pos ? std::move(pos) : std::make_shared<Pos>(),
         std::make_shared<Sprite>(SPRITE,
                                  std::make_shared<morv::geom::Vec>(morv::geom::Vec{0.5, 1})),
         std::make_shared<TilemapMob>(),
         std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{HitGroup::PLAYER}, 11, 15,
                                  0, -8.5, touched),
         std::make_shared<Health>(HEALTH), std::make_shared<Direction>(0, 0),
         std::make_shared<HealthBar>(), std::make_shared<TilemapCollision>(BODY_RADIUS),
         std::make_shared<BoundingBox>(-6.5, -20, 13, 20),
         std::make_shared<Closest>(REACH, ecs::classes<Invader>(), onChange),
         std::make_shared<Speed>(SPEED), std::make_shared<Timer>(STRIKE_INTERVAL, 0, onStrike)});
    when_added<Death>([self](const std::shared_ptr<Death>&) {
        if (const auto me = self.lock()) {
            me->onDeath();
        }
    });
}

void Knight::onTargetChange(const std::shared_ptr<ecs::Entity>& target) {
    if (target) {
        add({std::make_shared<Approach>(target, APPROACH_RADIUS)});
        return;
    }
    // With no target, Approach is dropped and Direction is zeroed, leaving the knight without a
    // heading.
    remove_cls<Approach>();
    if (const std::shared_ptr<Direction> dir = get<Direction>()) {
        dir->dx = 0;
        dir->dy = 0;
    }
}

void Knight::onAttack() {
    // The target is read from Closest at each strike rather than stored, so a strike always goes
    // to Closest's current target. Without a target there is neither sound nor damage.
    const std::shared_ptr<Closest> closest = get<Closest>();
    const std::shared_ptr<ecs::Entity> target = closest ? closest->target : nullptr;
    if (!target) {
        return;
    }
    add({std::make_shared<Sound>(STRIKE_SOUND)});
    target->add({std::make_shared<Damage>(STRIKE_DAMAGE)});
}

void Knight::onDeath() {
    // Without an engine nothing is spawned, but the knight is still marked for removal.
    if (ecs::Engine* const engine = this->engine()) {
        // Explosion copies the knight's Pos now, so the burst stays where the knight died.
        engine->addEntities({std::make_shared<Explosion>(*this)});
        std::vector<std::shared_ptr<ecs::Entity>> coins;
        for (int i = 0; i < COINS; ++i) {
            // Example: a knight at (x, y) with its 11 by 15 box drops every coin from (x + 5.5, y
            // + 7.5).
            coins.push_back(std::make_shared<Gold>(COIN_AMOUNT, this));
        }
        engine->addEntities(coins);
    }
    add({std::make_shared<Remove>()});
}

} // namespace entities
