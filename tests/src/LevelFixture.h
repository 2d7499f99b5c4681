#pragma once

// LevelFixture: levels over the shipped cartridge on a test console, as the
// game builds them: the default font "russian", controller 0 scripted between
// frames, one frame at 60 frames per second. Seeded, so the archers' and the
// coins' random draws repeat from run to run.

#include "src/GameMain.h"
#include "src/MORVConfig.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/shared/GameData.h"
#include "tests/support/CleanState.h"
#include "tests/support/TestConsole.h"

#include "morv/ConsoleConfig.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/input/Controller.h"
#include "morv/input/ControllerButton.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace level_test {

inline constexpr double FRAME = 1.0 / 60;

inline std::shared_ptr<morv::Rom> cartridge() {
    if (!MORVConfig::morvConfig) {
        MORVConfig::init();
    }
    return MORVConfig::morvConfig->rom;
}

class LevelFixture : public test::SeededState<19> {
protected:
    explicit LevelFixture(std::shared_ptr<morv::Rom> rom = cartridge()) : console(std::move(rom)) {
        console->defaultFont = console->rom->fonts->at("russian");
    }

    std::shared_ptr<GameMain> level(const std::string& map,
                                    std::shared_ptr<entities::units::UnitEntity> player = nullptr,
                                    std::shared_ptr<GameMain::Attempts> prev = nullptr) {
        return std::make_shared<GameMain>(*console, map, data, std::move(player), std::move(prev));
    }

    morv::input::Controller& pad() const { return *console->ctrl(0); }

    // `count` updates of the level by itself, as a screen that shows it would.
    static void frames(GameMain& game, int count) {
        for (int i = 0; i < count; ++i) {
            game.update(FRAME);
        }
    }

    // The console's own frames, with whatever screen is current.
    void consoleFrames(int count, double dt = FRAME) { console.bios->frames(count, dt); }

    static std::shared_ptr<ecs::components::Pos> posOf(const ecs::Entity& e) {
        return e.get<ecs::components::Pos>();
    }

    // The level's entities of that class, in ID order.
    static std::vector<std::shared_ptr<ecs::Entity>> ofClass(const GameMain& game,
                                                             std::string_view className) {
        std::vector<std::shared_ptr<ecs::Entity>> found;
        for (const auto& slot : game.ecs_engine->ent_map()) {
            if (slot.entity->className() == className) {
                found.push_back(slot.entity->shared_from_this());
            }
        }
        return found;
    }

    test::TestConsole console;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
};

} // namespace level_test
