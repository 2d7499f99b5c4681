#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Render.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/entities/Arrow.h"
#include "src/entities/Bullet.h"
#include "src/entities/Explosion.h"
#include "src/entities/FlyerProjectile.h"
#include "src/entities/TankProjectile.h"
#include "src/shared/ParticlesData.h"
#include "tests/src/entities/SmallLevel.h"
#include "tests/support/ScenarioEngine.h"

#include <gtest/gtest.h>

#include "morv/FrameBuffer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using entities::Bullet;
using entities::Explosion;
using entities::FlyerProjectile;
using entities::TankProjectile;

struct Kind {
    std::string label;
    // A shot at (x, y) flying up, as its unit fires it.
    std::function<std::shared_ptr<ecs::Entity>(double, double)> make;
    double damage;
    double speed;
    double range;
    bool explodes;
};

const std::vector<Kind> KINDS = {
    {"bullet",
     [](double x, double y) {
         auto b = std::make_shared<Bullet>();
         b->add({std::make_shared<Pos>(x, y), std::make_shared<Sound>("pew")});
         return b;
     },
     5, 150, 50, false},
    {"flyer's shot",
     [](double x, double y) {
         return std::make_shared<FlyerProjectile>(std::make_shared<Pos>(x, y));
     },
     5, 150, 150, false},
    {"shell",
     [](double x, double y) {
         return std::make_shared<TankProjectile>(std::make_shared<Pos>(x, y),
                                                 morv::geom::Vec{0, -1});
     },
     25, 100, 100, true},
};

// A hit box that overlaps two enemies in one frame damages both, and the shot
// leaves; a shell leaves an explosion at each (one "explode" for the two).
TEST(Projectiles, OneShotDamagesEveryEnemyItTouches) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.label);
        scenario::ScenarioEngine level;
        auto left = level.enemy(96, 100);
        auto right = level.enemy(104, 100);
        auto shot = level.add(kind.make(100, 102));
        level.frame();
        EXPECT_EQ(left->get<Health>()->current, 100 - kind.damage);
        EXPECT_EQ(right->get<Health>()->current, 100 - kind.damage);
        EXPECT_EQ(shot->engine(), nullptr);
        EXPECT_FALSE(shot->has<Remove>());
        std::vector<std::string> sounds = level.sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explode"), kind.explodes ? 1 : 0);
        EXPECT_EQ(level.engine.ent_cnt(), 2); // the explosions leave in their frame too
        // The shell's explosions burst where the shell was hit; the flyer's
        // shot trails sparks from its first frame, even when that is its last.
        const auto at = shot->get<Pos>();
        int white = 0;
        int fire = 0;
        for (const Particle& p : level.particles->particles) {
            if (p.color == 29) {
                ++white;
                EXPECT_EQ(p.pos.x, at->x);
                EXPECT_EQ(p.pos.y, at->y);
            } else if (p.color == 17 || p.color == 20) {
                ++fire;
            }
        }
        EXPECT_EQ(white >= 20, kind.explodes);
        EXPECT_EQ(fire > 0, kind.label == "flyer's shot");
        level.frame();
        EXPECT_EQ(left->get<Health>()->current, 100 - kind.damage);
    }
}

// A shot hits what it passes within its range, whatever the frame's time: an
// enemy (10 x 10) d pixels above the shot, the first frame of its flight
// long. Beyond its range it hits nothing, in a long frame as in short ones.
TEST(Projectiles, ShotsHitWhatTheyPassInALongFrame) {
    for (const Kind& kind : KINDS) {
        for (const double dt : {1.0 / 60, 0.05, 0.1, 0.25, 0.5, 1.0, 30.0}) {
            // Its box's edge 5 pixels from the enemy's centre; a shot of
            // range r reaches r + 5 - 1 (the shot's box is at least 1 wide).
            for (const double d : {12.0, 30.0, kind.range - 6, kind.range + 12}) {
                SCOPED_TRACE(kind.label + ", " + std::to_string(dt) + " s, " + std::to_string(d) +
                             " px");
                scenario::ScenarioEngine level;
                auto enemy = level.enemy(100, 150 - d);
                auto shot = level.add(kind.make(100, 150));
                level.frame(dt);
                for (int i = 0; i < 120; ++i) {
                    level.frame();
                }
                const bool reaches = d < kind.range;
                EXPECT_EQ(enemy->get<Health>()->current, reaches ? 100 - kind.damage : 100);
                EXPECT_EQ(shot->engine(), nullptr);
            }
        }
    }
}

// An archer's arrow, aimed across, hits the ram in its way in a long frame.
TEST(Projectiles, ArrowsHitWhatTheyPassInALongFrame) {
    for (const double dt : {1.0 / 60, 0.1, 0.25, 0.5}) {
        SCOPED_TRACE(dt);
        scenario::ScenarioEngine level;
        auto ram = level.add(small_level::bystander(130, 100));
        auto archer = std::make_shared<ecs::Entity>("Archer");
        archer->add({std::make_shared<Pos>(100, 92)});
        auto arrow = level.add(std::make_shared<entities::Arrow>(*archer, *ram));
        arrow->add({std::make_shared<Distance>(0, 75)});
        level.frame(dt);
        level.frames(60);
        EXPECT_EQ(ram->get<Health>()->current, ram->get<Health>()->max - 1);
        EXPECT_EQ(arrow->engine(), nullptr);
    }
}

// Two shots on one enemy in one frame do not add up: an entity holds one
// Damage, so the one added last is the one subtracted.
TEST(Projectiles, TwoShotsOnOneEnemyCountOnce) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.label);
        scenario::ScenarioEngine level;
        auto enemy = level.enemy(100, 100);
        auto a = level.add(kind.make(99, 101));
        auto b = level.add(kind.make(101, 101));
        level.frame();
        EXPECT_EQ(enemy->get<Health>()->current, 100 - kind.damage);
        EXPECT_EQ(a->engine(), nullptr);
        EXPECT_EQ(b->engine(), nullptr);
    }
}

// Shots fly over walls: a solid band across the level neither stops nor
// turns them; they fly their full range, which ends them in the first step
// at 60 fps that reaches it.
TEST(Projectiles, ShotsPassOverSolidTiles) {
    std::vector<std::string> rows = scenario::openRows();
    for (int line = 12; line < 14; ++line) {
        rows[line] = std::string(32, '#'); // y from 96 to 112
    }
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.label);
        scenario::ScenarioEngine level(rows);
        auto shot = level.add(kind.make(100, 120));
        const auto pos = shot->get<Pos>();
        double flown = 0;
        while (shot->engine() != nullptr && flown < 1000) {
            level.frame(0.05);
            flown += kind.speed * 0.05;
            EXPECT_EQ(pos->x, 100);
            if (shot->engine() != nullptr) {
                EXPECT_NEAR(pos->y, 120 - flown, 1e-9);
            }
        }
        EXPECT_LT(pos->y, 96);
        const double traveled = shot->get<Distance>()->traveled;
        EXPECT_NEAR(pos->y, 120 - traveled, 1e-9);
        EXPECT_GE(traveled, kind.range);
        EXPECT_LT(traveled, kind.range + kind.speed / 60);
    }
}

// The hit callbacks: a Damage on what was hit and a Remove on the shot itself;
// the shell adds an explosion at its own place at that moment to its engine.
TEST(Projectiles, HitCallbacks) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.label);
        ecs::Engine engine;
        auto shot = kind.make(30, 40);
        engine.addEntities({shot});
        ecs::Entity target;
        auto hitbox = shot->get<Hitbox>();
        ASSERT_TRUE(hitbox->callback);
        hitbox->callback(target, 1, 2);
        ASSERT_TRUE(target.has<Damage>());
        EXPECT_EQ(target.get<Damage>()->amount, kind.damage);
        EXPECT_TRUE(shot->has<Remove>());
        const auto explosions = engine.query<Pos>(
            [](ecs::Entity& e) { return dynamic_cast<Explosion*>(&e) != nullptr; });
        ASSERT_EQ(explosions.size(), kind.explodes ? 1u : 0u);
        if (kind.explodes) {
            const auto at = explosions.front()->get<Pos>();
            EXPECT_NE(at, shot->get<Pos>());
            EXPECT_EQ(at->x, 30);
            EXPECT_EQ(at->y, 40);
        }
    }
}

// A shell hit outside any engine has nowhere to put its explosion; the hit
// itself still counts.
TEST(Projectiles, ShellHitOutsideAnEngine) {
    auto shell =
        std::make_shared<TankProjectile>(std::make_shared<Pos>(1, 2), morv::geom::Vec{1, 0});
    ecs::Entity target;
    shell->onHit(target, 0, 0);
    EXPECT_EQ(target.get<Damage>()->amount, 25);
    EXPECT_TRUE(shell->has<Remove>());
}

// Each shot's identity, its components in the order it got them, its hit box
// and its flight; the bullet's Pos and Sound come from the shooter.
TEST(Projectiles, Makeup) {
    struct Case {
        std::shared_ptr<ecs::Entity> shot;
        std::string className;
        std::string name;
        std::vector<std::string> components;
        HitGroup group;
        double width, height, shiftX, shiftY;
    };
    auto bullet = std::make_shared<Bullet>();
    auto flyers = std::make_shared<FlyerProjectile>(std::make_shared<Pos>());
    auto shell = std::make_shared<TankProjectile>(std::make_shared<Pos>(), morv::geom::Vec{});
    const std::vector<Case> cases = {
        {bullet,
         "entities.Bullet",
         "Bullet",
         {"ecs.components.TilemapMob", "ecs.components.Direction", "ecs.components.Move",
          "ecs.components.Speed", "ecs.components.Render", "ecs.components.Distance",
          "ecs.components.Hitbox"},
         HitGroup::PLAYER,
         1,
         1,
         0,
         0},
        {flyers,
         "entities.FlyerProjectile",
         "FlyerProjectile_" + std::to_string(flyers->ID),
         {"ecs.components.Pos", "ecs.components.Sprite", "ecs.components.Direction",
          "ecs.components.Speed", "ecs.components.Move", "ecs.components.Distance",
          "ecs.components.Hitbox", "ecs.components.Sound", "ecs.components.SpriteRender",
          "ecs.components.ParticleEmitter"},
         HitGroup::PLAYER_PROJECTILE,
         3,
         3,
         -1.5,
         -1.5},
        {shell,
         "entities.TankProjectile",
         "TankProjectile_" + std::to_string(shell->ID),
         {"ecs.components.Pos", "ecs.components.TilemapMob", "ecs.components.Sprite",
          "ecs.components.Direction", "ecs.components.Speed", "ecs.components.Move",
          "ecs.components.Distance", "ecs.components.Sound", "ecs.components.Hitbox"},
         HitGroup::PLAYER_PROJECTILE,
         2,
         2,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(c.shot->className(), c.className);
        EXPECT_EQ(c.shot->name(), c.name);
        EXPECT_EQ(scenario::componentNames(*c.shot), c.components);
        const auto box = c.shot->get<Hitbox>();
        EXPECT_EQ(box->hit_group, c.group);
        EXPECT_EQ(box->hits, std::vector<HitGroup>{HitGroup::ENEMY});
        EXPECT_EQ(box->width, c.width);
        EXPECT_EQ(box->height, c.height);
        EXPECT_EQ(box->shift.x, c.shiftX);
        EXPECT_EQ(box->shift.y, c.shiftY);
        EXPECT_EQ(c.shot->get<Distance>()->traveled, 0);
    }
    EXPECT_EQ(flyers->get<Sprite>()->sprite, "sp_flyer_proj");
    EXPECT_EQ(flyers->get<Sound>()->soundName, "flyp");
    EXPECT_EQ(shell->get<Sprite>()->sprite, "sp_tank_proj");
    EXPECT_EQ(shell->get<Sound>()->soundName, "tank_shot");
    for (const auto& sprite : {flyers->get<Sprite>(), shell->get<Sprite>()}) {
        EXPECT_EQ(sprite->pivot->x, 0.5);
        EXPECT_EQ(sprite->pivot->y, 0.5);
    }
}

// The shot's Pos is the one it is given; the shell reads its heading once.
TEST(Projectiles, PositionAndHeadingArguments) {
    auto pos = std::make_shared<Pos>(5, 6);
    EXPECT_EQ(FlyerProjectile(pos).get<Pos>(), pos);
    morv::geom::Vec dir{1, 0};
    TankProjectile shell(pos, dir);
    dir.x = -1;
    EXPECT_EQ(shell.get<Pos>(), pos);
    EXPECT_EQ(shell.get<Direction>()->dx, 1);
    EXPECT_EQ(shell.get<Direction>()->dy, 0);
}

// The flyer's shot trails sparks from its own Pos; only the ranges it sets
// differ from an emitter's defaults.
TEST(Projectiles, FlyerShotTrail) {
    const auto pos = std::make_shared<Pos>();
    FlyerProjectile shot(pos);
    const auto trail = shot.get<ParticleEmitter>();
    const ParticleEmitter defaults;
    EXPECT_EQ(trail->angle.from, -std::numbers::pi / 2);
    EXPECT_EQ(trail->angle.to, -std::numbers::pi / 2);
    EXPECT_EQ(trail->speed.from, 50);
    EXPECT_EQ(trail->speed.to, 100);
    EXPECT_FALSE(trail->total_emits);
    EXPECT_EQ(trail->particles_per_emit.from, 1);
    EXPECT_EQ(trail->particles_per_emit.to, 3);
    EXPECT_EQ(trail->size_start.from, 1);
    EXPECT_EQ(trail->size_start.to, 1);
    EXPECT_EQ(trail->size_end.from, 1);
    EXPECT_EQ(trail->size_end.to, 1);
    EXPECT_EQ(trail->ttl.from, 0.1);
    EXPECT_EQ(trail->ttl.to, 0.2);
    EXPECT_EQ(trail->interval.from, 0.01);
    EXPECT_EQ(trail->interval.to, 0.02);
    EXPECT_EQ(trail->interval_next, defaults.interval_next);
    EXPECT_EQ(trail->time, defaults.time);
    EXPECT_EQ(trail->colors, (std::vector<std::int32_t>{17, 20}));
    EXPECT_EQ(trail->radius.from, 1.5);
    EXPECT_EQ(trail->radius.to, 1.5);
}

// The bullet draws itself as one white pixel at its level position, through
// the frame buffer's scroll; a bullet without a Pos draws nothing.
TEST(Projectiles, BulletDrawsOnePixel) {
    morv::FrameBuffer target(64, 64);
    target.clear(1);
    target.scrollY = -37;
    auto bullet = std::make_shared<Bullet>();
    bullet->draw(target); // no Pos yet
    bullet->add({std::make_shared<Pos>(10.7, 50.9)});
    bullet->get<Render>()->fn(target);
    target.scrollY = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            EXPECT_EQ(target.get(x, y), x == 10 && y == 13 ? 29 : 1) << x << ", " << y;
        }
    }
}

// A shot stops at the nearer of two enemies in its way, whatever the frame's
// time: the nearer (18 px ahead) takes the shot's damage, the farther (44 px
// ahead, within every shot's range) nothing, as at 60 frames a second.
TEST(Projectiles, AShotStopsAtTheNearerOfTwoEnemiesWhateverTheFrameTime) {
    for (const Kind& kind : KINDS) {
        for (const double dt : {1.0 / 60, 0.05, 0.1, 0.25, 1.0, 30.0}) {
            SCOPED_TRACE(kind.label + ", " + std::to_string(dt) + " s");
            scenario::ScenarioEngine level;
            auto nearer = level.enemy(100, 150 - 18);
            auto farther = level.enemy(100, 150 - 44);
            auto shot = level.add(kind.make(100, 150));
            level.frame(dt);
            level.frames(120);
            EXPECT_EQ(nearer->get<Health>()->current, 100 - kind.damage);
            EXPECT_EQ(farther->get<Health>()->current, 100);
            EXPECT_EQ(shot->engine(), nullptr);
        }
    }
}

} // namespace
