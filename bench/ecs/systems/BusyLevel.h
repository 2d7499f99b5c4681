/*
 * Builds one fixed busy level for the frame benchmarks. Seeded generators make the tileset, four
 * drawn layers, a walled collision layer, two sprites and every entity, then LevelSystems::build
 * wires the engine's systems to the pad, mixer, maps, sprites and particle store. The constructor
 * adds the entities before the systems and then runs 120 frames so arrow and particle counts
 * settle. Each frame() re-applies keepBusy, then updates, clears, renders and resets the buffer's
 * scroll. morv::RNG::rnd is pointed at the shared draws generator, so a caller can copy and
 * restore that generator to repeat a frame's random draws.
 */
#pragma once

// BusyLevel: a level at its busiest, built on the thirty systems: the 4 drawn
// layers of a 32 x 60 map (ground, props_under, units, over) with the camera
// mid-map, the player and 40 knights on the ground, 30 arrows in flight with
// their trails (about 400 live particles), 20 health bars showing, 6 replayed
// units. frame() runs one frame as the level state does (update, fill with
// colour 1, render, scroll back to 0).

#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/systems/LevelSystems.h"
#include "src/ecs/systems/TilemapRenderSystem.h"

#include "morv/FrameBuffer.h"
#include "morv/RNG.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioMixer.h"
#include "morv/input/Controller.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace bench::level {

using namespace ecs::components;

constexpr int WIDTH = 256;
constexpr int HEIGHT = 240;
constexpr int COLS = 32;
constexpr int ROWS = 60;
constexpr int TILE = 8;
constexpr double DT = 1.0 / 60;
// (60 * 8 - 240) / 2 = 120: the scroll that centres the 240-pixel screen on the 480-pixel-high
// map, used both for the renderer and for placing entities on screen.
constexpr double CAMERA = (ROWS * TILE - HEIGHT) / 2.0;
constexpr int KNIGHTS = 40;
constexpr int HEALTH_BARS = 20;
constexpr int ARCHERS = 10;
constexpr int GHOSTS = 6;
// Each replay has this many entries, ten seconds at 60 frames a second; keepBusy, and PlainLevel's
// upkeep, rewind a Play whose next reaches this count.
constexpr int GHOST_FRAMES = 600;
constexpr double FRAME_BUDGET = 1.0 / 60;

// Produces n bytes, each 0 with chance 1 in zeroOneIn and otherwise 1 to 29; with zeroOneIn 0 the
// short-circuit skips the hole draw, so no byte is 0 and the generator is advanced once per byte
// instead of twice.
inline std::vector<uint8_t> noise(std::mt19937& rng, std::size_t n, int zeroOneIn) {
    std::uniform_int_distribution<int> color(1, 29);
    std::uniform_int_distribution<int> hole(0, zeroOneIn - 1);
    std::vector<uint8_t> out(n);
    for (auto& b : out) {
        b = static_cast<uint8_t>(zeroOneIn > 0 && hole(rng) == 0 ? 0 : color(rng));
    }
    return out;
}

// A one-frame sprite of w * h noise bytes, about a quarter of them 0, named as it is keyed in the
// sprite map.
inline std::shared_ptr<morv::Sprite> sprite(std::mt19937& rng, const char* name, int w, int h) {
    morv::Sprite::Frames frames;
    frames.emplace_back(noise(rng, static_cast<std::size_t>(w * h), 4), 0);
    return std::make_shared<morv::Sprite>(name, w, h, 0, 0, std::move(frames));
}

struct BusyLevel {
    std::mt19937 rng{1234};
    // Shared so the lambda installed in morv::RNG::rnd and this struct use one generator;
    // LevelFrameBench copies it before a frame and restores it after, so the plain level repeats
    // the same draws.
    std::shared_ptr<std::mt19937_64> draws = std::make_shared<std::mt19937_64>(99);
    morv::input::Controller pad{0};
    morv::audio::AudioMixer mixer;
    std::shared_ptr<morv::Tileset> tiles;
    std::vector<std::shared_ptr<morv::Tilemap>> drawn;
    std::shared_ptr<morv::Tilemap> collision;
    std::shared_ptr<morv::SpriteMap> sprites = std::make_shared<morv::SpriteMap>();
    std::shared_ptr<ParticlesData> particles = std::make_shared<ParticlesData>();
    std::shared_ptr<ecs::systems::TilemapRenderSystem> tileRender;
    ecs::Engine engine;
    std::shared_ptr<ecs::Entity> player = std::make_shared<ecs::Entity>();
    std::shared_ptr<Record> record;
    std::vector<std::shared_ptr<HealthBar>> bars;
    std::vector<std::shared_ptr<Play>> plays;
    morv::FrameBuffer fb{WIDTH, HEIGHT};

    BusyLevel() {
        // From here on every morv::RNG draw in the process reads a uniform value in [0, 1) from
        // draws; the lambda holds its own shared pointer, so the generator lives as long as the
        // hook does.
        morv::RNG::rnd = [d = draws] { return std::uniform_real_distribution<double>(0, 1)(*d); };
        tiles = std::make_shared<morv::Tileset>(
            TILE, TILE,
            std::make_shared<morv::Tileset::Bytes>(noise(rng, std::size_t{29} * TILE * TILE, 0)));
        buildMap();
        (*sprites)["sp_knight"] = sprite(rng, "sp_knight", 13, 20);
        (*sprites)["sp_unit"] = sprite(rng, "sp_unit", 10, 12);
        tileRender = std::make_shared<ecs::systems::TilemapRenderSystem>(drawn, sprites);
        // Set before any frame runs; PlainLevel reads this scroll once as its fixed camera.
        tileRender->set_scrollY(CAMERA);

        addPlayer();
        addKnights();
        addArchers();
        addGhosts();
        ecs::systems::LevelSystems::Parts parts;
        parts.controller = &pad;
        parts.collector = player;
        parts.collision = collision;
        for (const auto& layer : drawn) {
            // Layers are keyed by their own names, and the collision map is added under
            // "collision", so the systems can find each map by name.
            parts.named_tilemaps[*layer->name] = layer;
        }
        parts.named_tilemaps["collision"] = collision;
        parts.audio = &mixer;
        parts.particles = particles;
        parts.sprites = sprites;
        parts.tilemapRenderSystem = tileRender;
        engine.addSystems(ecs::systems::LevelSystems::build(parts));
        // Until the arrows and their trails have reached their steady numbers.
        for (int f = 0; f < 120; ++f) {
            frame(fb);
        }
    }

    // Each cell gets a random tile 0 to 28 with chance 1 in fillOneIn: 1 fills every cell, 4 about
    // a quarter, 8 about an eighth, and 0 leaves the layer empty without drawing from pick.
    std::shared_ptr<morv::Tilemap> layer(const char* name, int fillOneIn) {
        auto map = std::make_shared<morv::Tilemap>(tiles, COLS, ROWS);
        map->name = name;
        map->wrapX = map->wrapY = false;
        std::uniform_int_distribution<int> tile(0, 28);
        std::uniform_int_distribution<int> pick(0, fillOneIn - 1);
        for (int line = 0; line < ROWS; ++line) {
            for (int col = 0; col < COLS; ++col) {
                if (fillOneIn > 0 && pick(rng) == 0) {
                    map->set(col, line, tile(rng));
                }
            }
        }
        return map;
    }

    void buildMap() {
        // A braced list evaluates left to right, so the four layers take their rng draws in this
        // fixed order and the map is the same on every run.
        drawn = {layer("ground", 1), layer("props_under", 4), layer("units", 0), layer("over", 8)};
        collision = std::make_shared<morv::Tilemap>(tiles, COLS, ROWS);
        collision->name = "collision";
        for (int line = 0; line < ROWS; ++line) {
            // Only the first and last columns are solid, with tile 19 on every line; every other
            // collision cell is empty.
            collision->set(0, line, 19);
            collision->set(COLS - 1, line, 19);
        }
    }

    // Somewhere on the screen, in level pixels.
    Pos onScreen(int i, int n) const {
        // Lays entities out eight to a row, x from 24 to 220 in steps of 28, and spreads the rows
        // over 180 pixels starting 30 below the camera top; for n = 40 there are 5 rows 36 apart,
        // so i = 9 lands at (52, 186).
        const double x = 24 + (i % 8) * 28.0;
        const double y = CAMERA + 30 + (i / 8) * (HEIGHT - 60.0) / ((n + 7) / 8);
        return Pos(x, y);
    }

    void addPlayer() {
        player->add({std::make_shared<Speed>(50), std::make_shared<Direction>(0, 0),
                     std::make_shared<Controller>(), std::make_shared<TilemapCollision>(3),
                     std::make_shared<TilemapMob>(), std::make_shared<Sprite>("sp_unit"),
                     std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector{HitGroup::ENEMY}, 7, 7),
                     std::make_shared<Invader>()});
        record = std::make_shared<Record>(*player);
        // Start point centred across the map and 20 pixels above the bottom of the screen: (128,
        // 340).
        player->add({record, std::make_shared<Pos>(WIDTH / 2.0, CAMERA + HEIGHT - 20)});
        engine.addEntities({player});
    }

    void addKnights() {
        for (int i = 0; i < KNIGHTS; ++i) {
            auto knight = std::make_shared<ecs::Entity>();
            const Pos at = onScreen(i, KNIGHTS);
            knight->add(
                {std::make_shared<Pos>(at.x, at.y), std::make_shared<Direction>(0, 0),
                 std::make_shared<Speed>(20), std::make_shared<TilemapCollision>(4),
                 std::make_shared<TilemapMob>(), std::make_shared<Sprite>("sp_knight"),
                 std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector{HitGroup::PLAYER}, 11, 15),
                 std::make_shared<Health>(10, 3 + i % 7),
                 std::make_shared<BoundingBox>(-6.5, -10, 13, 20)});
            auto bar = std::make_shared<HealthBar>();
            knight->add({bar});
            // Only the first 20 knights' bars go into bars and are reset by showBars each frame;
            // the rest keep the time their HealthBar starts with.
            if (i < HEALTH_BARS) {
                bars.push_back(bar);
            }
            engine.addEntities({knight});
        }
        showBars();
    }

    void showBars() {
        for (const auto& bar : bars) {
            // Reset to 3 every frame by keepBusy, so these bars stay drawn.
            bar->time = 3;
        }
    }

    // Each archer shoots an arrow down every quarter second; an arrow flies 75
    // pixels in 0.75 seconds, so 30 are in flight.
    void addArchers() {
        for (int i = 0; i < ARCHERS; ++i) {
            auto archer = std::make_shared<ecs::Entity>();
            // Archers stand at x 20, 42, ..., 218, with heights staggered by 0, 10 and 20 pixels
            // below CAMERA + 20.
            const double x = 20 + i * 22.0;
            const double y = CAMERA + 20 + (i % 3) * 10.0;
            // The spawn callback builds one arrow per call at the archer's spot, heading along the
            // unit vector (0.6, 0.8) at speed 100, with a Distance limit of 75 and a particle
            // trail.
            archer->add({std::make_shared<ecs::IntervalSpawn>(0.25, [x, y] {
                auto arrow = std::make_shared<ecs::Entity>();
                auto trail = std::make_shared<ParticleEmitter>();
                // The trail emits a particle every 0.01 to 0.05 s; each lives 0.4 to 0.75 s and
                // takes one of the two listed colours.
                trail->setIntervalRange(0.01, 0.05);
                trail->ttl = {0.4, 0.75};
                trail->colors = {25, 22};
                arrow->add({std::make_shared<Pos>(x, y), std::make_shared<Direction>(0.6, 0.8),
                            std::make_shared<Speed>(100), std::make_shared<Move>(),
                            std::make_shared<Distance>(0, 75), std::make_shared<Arrow>(3),
                            std::make_shared<Hitbox>(HitGroup::ENEMY_PROJECTILE,
                                                     std::vector{HitGroup::PLAYER}, 1, 1),
                            trail});
                return std::vector<std::shared_ptr<ecs::Entity>>{arrow};
            })});
            engine.addEntities({archer});
        }
    }

    // Earlier attempts walking a loop, rewound when their recordings end.
    void addGhosts() {
        for (int g = 0; g < GHOSTS; ++g) {
            auto data = std::make_shared<Recording>();
            for (int f = 0; f < GHOST_FRAMES; ++f) {
                // One lap of an ellipse over 600 frames, centred at (60 + 25g, CAMERA + 120) with
                // radii 20 and 40; every 30th entry also sets the heading to the tangent (-sin a,
                // cos a), so at f = 0 the ghost is at (80 + 25g, 240) heading (0, 1).
                const double a = 2 * 3.141592653589793 * f / GHOST_FRAMES;
                std::vector<Update> entry{
                    Update::POS(60 + g * 25 + 20 * std::cos(a), CAMERA + 120 + 40 * std::sin(a))};
                if (f % 30 == 0) {
                    entry.push_back(Update::DIR(-std::sin(a), std::cos(a)));
                }
                data->push_back(std::move(entry));
            }
            auto play = std::make_shared<Play>(data);
            // Kept so keepBusy can rewind this Play's next without looking up the entity.
            plays.push_back(play);
            auto ghost = std::make_shared<ecs::Entity>();
            ghost->add(
                {std::make_shared<Pos>(0, 0), std::make_shared<Direction>(0, 0),
                 std::make_shared<Speed>(50), std::make_shared<TilemapMob>(),
                 std::make_shared<Sprite>("sp_unit"),
                 std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector{HitGroup::ENEMY}, 7, 7),
                 std::make_shared<Invader>(), play});
            engine.addEntities({ghost});
        }
    }

    // The level's part of a frame kept steady: bars kept showing, replays
    // rewound, the player's recording kept short.
    void keepBusy() {
        showBars();
        for (const auto& play : plays) {
            if (play->next >= GHOST_FRAMES) {
                play->next = 0;
            }
        }
        // Clears the player's recording once it passes 4096 entries, keeping its size bounded over
        // a long run; PlainLevel applies the same limit to its own count.
        if (record->updates->size() > 4096) {
            record->updates->clear();
        }
    }

    void frame(morv::FrameBuffer& target) {
        keepBusy();
        engine.update(DT);
        // Cleared to colour 1 before rendering, the same fill PlainLevel::draw starts from.
        target.clear(1);
        engine.render(target);
        target.scrollX = 0;
        target.scrollY = 0;
    }

    // Member count of the third render system, which LevelFrameBench compares with
    // PlainLevel::arrows() after every checked frame.
    std::size_t arrows() const { return engine.render_systems()[2]->ent_map().size(); }
};

} // namespace bench::level
