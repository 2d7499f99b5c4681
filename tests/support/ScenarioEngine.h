#pragma once

// ScenarioEngine: a small level for scenario tests of the game's entities. A
// headless console with the shipped cartridge (its sounds and sprites), an
// engine with the level's thirty systems (LevelSystems) in the order of a
// frame, a collision layer (open unless rows of text say otherwise), the
// layers "props_under" and "units" drawn in that order with the camera at 0, a
// particle store, and controller 0 scripted between frames:
//
//     scenario::ScenarioEngine level;
//     auto shooter = level.player(std::make_shared<entities::units::Shooter>(), 100, 200);
//     level.hold(ControllerButton::UP);
//     level.frame();
//     level.press(ControllerButton::A);   // between frames, as the keyboard does
//     level.frame();
//     EXPECT_EQ(level.sounds(), std::vector<std::string>{"pew"});
//
// Like the level, it builds its systems after its first entities: at the first
// frame or button event, with the player (or else the last ghost) as the
// collector of gold. player(), endAttempt() and ghost() make and replay
// attempts as the level does.
// Header-only: suites that include it link the library `game` and the
// embedded cartridge.

#include "src/GameMain.h"
#include "src/MORVConfig.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/System.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/systems/LevelSystems.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/shared/HitGroup.h"
#include "src/shared/ParticlesData.h"
#include "src/shared/StepClock.h"
#include "tests/support/TestAudio.h"
#include "tests/support/TestConsole.h"

#include "morv/ConsoleConfig.h"
#include "morv/FrameBuffer.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioChannel.h"
#include "morv/audio/AudioMixer.h"
#include "morv/input/Controller.h"
#include "morv/input/ControllerButton.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenario {

// One frame at the game's 60 frames per second.
inline constexpr double FRAME = 1.0 / 60;

// The shipped cartridge, decoded once per test program.
inline std::shared_ptr<morv::Rom> shippedRom() {
    if (!MORVConfig::morvConfig) {
        MORVConfig::init();
    }
    return MORVConfig::morvConfig->rom;
}

// A tile layer of 8 x 8 cells from rows of text: '#' is a cell (solid in the
// layer "collision"), any other character an empty one.
inline std::shared_ptr<morv::Tilemap> textLayer(const std::string& name,
                                                const std::vector<std::string>& rows) {
    const auto width = static_cast<std::int32_t>(rows.empty() ? 0 : rows.front().size());
    auto map =
        std::make_shared<morv::Tilemap>(nullptr, width, static_cast<std::int32_t>(rows.size()));
    map->name = name;
    for (std::size_t line = 0; line < rows.size(); ++line) {
        for (std::size_t col = 0; col < rows[line].size(); ++col) {
            if (rows[line][col] == '#') {
                map->set(static_cast<std::int32_t>(col), static_cast<std::int32_t>(line), 1);
            }
        }
    }
    return map;
}

// An open layer of the screen's size: 32 x 30 cells, 256 x 240 pixels.
inline std::vector<std::string> openRows() {
    return std::vector<std::string>(30, std::string(32, '.'));
}

// The full class names of the entity's components, in the order it got them.
inline std::vector<std::string> componentNames(const ecs::Entity& e) {
    std::vector<std::string> names;
    for (const auto& entry : e.cmp_map()) {
        names.emplace_back(entry.component->className());
    }
    return names;
}

class ScenarioEngine {
public:
    // The collision layer from rows of text; the layers "props_under" (which
    // gates draw into) and "units" are empty and of the same size.
    explicit ScenarioEngine(const std::vector<std::string>& collisionRows = openRows())
        : collision(textLayer("collision", collisionRows)) {
        std::vector<std::string> empty = collisionRows;
        for (std::string& row : empty) {
            row.assign(row.size(), '.');
        }
        auto props = textLayer("props_under", empty);
        auto units = textLayer("units", empty);
        tilemaps = {{"collision", collision}, {"props_under", props}, {"units", units}};
        tilemapRenderSystem = std::make_shared<ecs::systems::TilemapRenderSystem>(
            ecs::systems::TilemapRenderSystem::Layers{props, units}, console->rom->sprites);
    }

    ScenarioEngine(const ScenarioEngine&) = delete;
    ScenarioEngine& operator=(const ScenarioEngine&) = delete;

    // Gives the unit a Pos and a Record in one call and registers it, as the
    // level makes its player; the player is the collector of gold.
    template <class T>
    std::shared_ptr<T> player(std::shared_ptr<T> unit, double x, double y) {
        unit->add({std::make_shared<ecs::components::Pos>(x, y),
                   std::make_shared<ecs::components::Record>(*unit)});
        player_ = unit;
        engine.addEntities({unit});
        return unit;
    }

    // Ends the player's attempt as its death does: out of this engine, its
    // recording kept for the replays.
    void endAttempt(const std::shared_ptr<ecs::Entity>& unit) {
        engine.removeEntities({unit});
        if (const auto record = unit->get<ecs::components::Record>()) {
            unit->remove({record});
            unit->add({std::make_shared<ecs::components::Play>(record->updates)});
        }
    }

    // Registers an earlier attempt's unit as the level does with its ghosts.
    // Without a player, the last ghost collects the gold.
    template <class T>
    std::shared_ptr<T> ghost(std::shared_ptr<T> unit) {
        lastGhost_ = unit;
        GameMain::rewind_ghost(*unit);
        engine.addEntities({unit});
        return unit;
    }

    // Registers an entity as it is.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> e) {
        engine.addEntities({e});
        return e;
    }

    // A stand-in enemy: a w x h hit box of the group ENEMY centred on (x, y),
    // hitting units without a callback of its own, and a health of `health`.
    std::shared_ptr<ecs::Entity> enemy(double x, double y, double w = 10, double h = 10,
                                       double health = 100) {
        using namespace ecs::components;
        auto e = std::make_shared<ecs::Entity>("Enemy");
        e->add({std::make_shared<Pos>(x, y),
                std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{HitGroup::PLAYER},
                                         w, h),
                std::make_shared<Health>(health)});
        engine.addEntities({e});
        return e;
    }

    // One frame of the level: the engine's update in the steps the level
    // plays for it (none, one or several), then its render into `picture` (cleared to colour 1
    // first, its scroll reset afterwards).
    void frame(double dt = FRAME) {
        start();
        clock.play(dt, [this] {
            engine.update(StepClock::STEP);
            return true;
        });
        picture.clear(1);
        engine.render(picture);
        picture.scrollX = 0;
        picture.scrollY = 0;
    }
    void frames(int count, double dt = FRAME) {
        for (int i = 0; i < count; ++i) {
            frame(dt);
        }
    }

    // Controller 0, between frames: a press or a release announces the button
    // to the level's controller system; a held direction steers from the next
    // frame on.
    void press(morv::input::ControllerButton button) {
        start();
        pad.press(button);
    }
    void release(morv::input::ControllerButton button) {
        start();
        pad.release(button);
    }
    void hold(morv::input::ControllerButton button) { press(button); }
    // Lets go of every direction.
    void center() {
        using morv::input::ControllerButton;
        for (const ControllerButton b : {ControllerButton::UP, ControllerButton::DOWN,
                                         ControllerButton::LEFT, ControllerButton::RIGTH}) {
            if (pad.btn(b)) {
                release(b);
            }
        }
    }

    // The names of the sounds started since the last call, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        const auto& playing = mixer.playing();
        for (std::size_t i = seenSounds_; i < playing.size(); ++i) {
            const auto channel = std::static_pointer_cast<test::TestChannel>(playing[i]);
            for (const auto& [name, buffer] : console->audioBufferCache->buffers()) {
                if (buffer == channel->buffer) {
                    names.push_back(name);
                }
            }
        }
        seenSounds_ = playing.size();
        return names;
    }

    // The registered entities of run-time type T, in ID order.
    template <class T>
    std::vector<std::shared_ptr<T>> registered() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto slot : engine.ent_map()) {
            if (auto t = std::dynamic_pointer_cast<T>(engine.ent_map().get(slot.id))) {
                found.push_back(std::move(t));
            }
        }
        return found;
    }

    // The systems, built on first use.
    const std::vector<std::shared_ptr<ecs::System>>& systems() {
        start();
        return systems_;
    }

    test::TestConsole console{shippedRom()};
    morv::input::Controller& pad = *console->ctrl(0);
    morv::audio::AudioMixer& mixer = *console->audio;
    std::shared_ptr<morv::Tilemap> collision;
    // The level's layers by name, as the tile-map update system writes them.
    std::map<std::string, std::shared_ptr<morv::Tilemap>> tilemaps;
    // Draws "props_under", then the ground units; the camera (scroll) stays 0.
    std::shared_ptr<ecs::systems::TilemapRenderSystem> tilemapRenderSystem;
    std::shared_ptr<ParticlesData> particles = std::make_shared<ParticlesData>();
    // The level's steps: frame() plays whole steps of 1/60 s, as the level does.
    StepClock clock;
    ecs::Engine engine;
    morv::FrameBuffer picture{256, 240};

private:
    void start() {
        if (started_) {
            return;
        }
        started_ = true;
        using ecs::systems::LevelSystems;
        LevelSystems::Parts parts;
        parts.controller = &pad;
        parts.collector = player_ ? player_ : lastGhost_;
        parts.collision = collision;
        parts.named_tilemaps = tilemaps;
        parts.audio = &mixer;
        parts.clock = &clock;
        parts.particles = particles;
        parts.sprites = console->rom->sprites;
        parts.tilemapRenderSystem = tilemapRenderSystem;
        systems_ = LevelSystems::build(parts);
        engine.addSystems(systems_);
    }

    bool started_ = false;
    std::shared_ptr<ecs::Entity> player_;
    std::shared_ptr<ecs::Entity> lastGhost_;
    std::vector<std::shared_ptr<ecs::System>> systems_;
    std::size_t seenSounds_ = 0;
};

} // namespace scenario
