#pragma once

// A small level for the scenario tests of the game's entities: an engine with
// the level's thirty systems in the order of a frame, five tile layers of
// 32 x 30 cells on the shipped tile set (ground, props_under, "units" and over
// drawn in that order, and collision), a console with the shipped cartridge
// whose controller 0 steers the units and whose mixer plays the game's
// sounds, and a particle store. A frame updates the engine and draws it, as
// the level does. The tests' fixtures start from a seeded fresh state
// (test::SeededState), so their random draws repeat exactly.
//
// Until the game's units arrive, a stand-in unit carries the ram's components.

#include "src/MORVConfig.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/components/Timer.h"
#include "src/ecs/systems/LevelSystems.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/shared/ParticlesData.h"
#include "tests/support/TestAudio.h"
#include "tests/support/TestConsole.h"

#include "morv/ConsoleConfig.h"
#include "morv/Fn.h"
#include "morv/FrameBuffer.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioMixer.h"
#include "morv/geom/Vec.h"
#include "morv/input/Controller.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace small_level {

inline constexpr double DT = 1.0 / 60;
inline constexpr std::int32_t COLS = 32;
inline constexpr std::int32_t ROWS = 30;

// A unit with the ram's components: speed 50, health 25, a 6 x 7 PLAYER box
// above its feet that hits ENEMY, no callback. A replayed unit has no
// Controller.
inline std::shared_ptr<ecs::Entity> unit(double x, double y, bool controlled = true) {
    using namespace ecs::components;
    auto e = std::make_shared<ecs::Entity>();
    e->add({std::make_shared<Pos>(x, y), std::make_shared<Speed>(50),
            std::make_shared<Direction>(0, 0),
            controlled ? std::make_shared<Controller>() : nullptr, std::make_shared<Invader>(),
            std::make_shared<Health>(25), std::make_shared<TilemapCollision>(3),
            std::make_shared<Hitbox>(HitGroup::PLAYER, std::vector<HitGroup>{HitGroup::ENEMY}, 6, 7,
                                     0, -4),
            std::make_shared<BoundingBox>(-6, -10, 12, 10), std::make_shared<HealthBar>(),
            std::make_shared<TilemapMob>(),
            std::make_shared<Sprite>("sp_unit", std::make_shared<morv::geom::Vec>(0.5, 1))});
    return e;
}

// The ram's charge, as its action adds it: 250 pixels per second for 0.15
// seconds in its current direction.
inline void dash(ecs::Entity& e) {
    using namespace ecs::components;
    e.add({std::make_shared<Dash>(e.get<Direction>(), e.get<Speed>())});
}

// The shipped cartridge, decoded once per test program.
inline std::shared_ptr<morv::Rom> shippedRom() {
    if (!MORVConfig::morvConfig) {
        MORVConfig::init();
    }
    return MORVConfig::morvConfig->rom;
}

inline double health(const ecs::Entity& e) {
    return e.get<ecs::components::Health>()->current;
}

class SmallLevel {
public:
    using Layers = std::map<std::string, std::shared_ptr<morv::Tilemap>>;

    // `collector` is what coins fly to, as the player's unit is in a level.
    explicit SmallLevel(std::shared_ptr<ecs::Entity> collector = nullptr)
        : collector(std::move(collector)) {
        const auto tiles = console->rom->tilesets->find("tiles");
        ecs::systems::TilemapRenderSystem::Layers drawn;
        for (const char* name : {"ground", "props_under", "units", "over", "collision"}) {
            auto layer = std::make_shared<morv::Tilemap>(
                tiles != console->rom->tilesets->end() ? tiles->second : nullptr, COLS, ROWS);
            layer->name = name;
            layers[name] = layer;
            // The collision layer is never drawn.
            if (std::string_view(name) != "collision") {
                drawn.push_back(layer);
            }
        }
        for (std::int32_t line = 0; line < ROWS; ++line) {
            for (std::int32_t col = 0; col < COLS; ++col) {
                layers["ground"]->set(col, line, 1);
            }
        }
        ecs::systems::LevelSystems::Parts parts;
        parts.controller = console->ctrl();
        parts.collector = this->collector;
        parts.collision = layers["collision"];
        parts.named_tilemaps = layers;
        parts.audio = console->audio.get();
        parts.particles = particles;
        parts.sprites = console->rom->sprites;
        parts.tilemapRenderSystem =
            std::make_shared<ecs::systems::TilemapRenderSystem>(drawn, console->rom->sprites);
        engine.addSystems(ecs::systems::LevelSystems::build(parts));
    }
    ~SmallLevel() { engine.shutdown(); }
    SmallLevel(const SmallLevel&) = delete;
    SmallLevel& operator=(const SmallLevel&) = delete;

    void add(const std::vector<std::shared_ptr<ecs::Entity>>& ents) { engine.addEntities(ents); }

    void frame(double dt = DT) {
        engine.update(dt);
        picture.fill(1);
        engine.render(picture);
        picture.scrollX = 0;
        picture.scrollY = 0;
    }
    // Frames until `done` holds after one, for at most `seconds`; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += DT) {
            frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }

    // Calls `look` in every frame from the next on, after the spawns, targets
    // and timers of the frame and before anything is removed: it rides on a
    // timer that runs out in every frame.
    void watch(morv::Fn<void()> look) {
        auto watcher = std::make_shared<ecs::Entity>();
        watcher->add({std::make_shared<ecs::components::Timer>(0, 0, std::move(look))});
        add({watcher});
    }

    // The registered entities of one class ("entities.Knight").
    std::vector<std::shared_ptr<ecs::Entity>> all(std::string_view className) {
        return engine.query({}, [className](ecs::Entity& e) { return e.className() == className; });
    }
    std::size_t count(std::string_view className) { return all(className).size(); }

    // The names of the sounds started since the last call, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        const auto& playing = console->audio->playing();
        for (std::size_t i = seen_; i < playing.size(); ++i) {
            const auto buffer = std::static_pointer_cast<test::TestChannel>(playing[i])->buffer;
            for (const auto& [name, b] : console->audioBufferCache->buffers()) {
                if (b == buffer) {
                    names.push_back(name);
                }
            }
        }
        seen_ = playing.size();
        return names;
    }

    morv::input::Controller& pad() { return *console->ctrl(); }
    // The cell's tile number, or -1 for an empty cell.
    std::int32_t tile(const std::string& layer, std::int32_t col, std::int32_t line) const {
        const auto cell = layers.at(layer)->get(col, line);
        return cell ? cell->index : -1;
    }

    test::TestConsole console{shippedRom()};
    Layers layers;
    std::shared_ptr<ParticlesData> particles = std::make_shared<ParticlesData>();
    const std::shared_ptr<ecs::Entity> collector;
    ecs::Engine engine;
    morv::FrameBuffer picture{256, 240};

private:
    std::size_t seen_ = 0;
};

} // namespace small_level
