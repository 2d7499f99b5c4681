#pragma once

// A small level for the scenario tests of the fortress: the units' scenario
// engine (the level's thirty systems in frame order, the shipped cartridge,
// controller 0 scripted between frames) with the five tile layers of a map:
// ground (full), props_under, "units" and over, drawn in that order, and
// collision, all of 32 x 30 cells. The tests' fixtures start from a seeded
// fresh state (test::SeededState), so their random draws repeat exactly.

#include "src/ecs/Entity.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Timer.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/entities/units/Dasher.h"
#include "tests/support/ScenarioEngine.h"

#include "morv/Fn.h"
#include "morv/Tilemap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace small_level {

inline constexpr double DT = scenario::FRAME;
inline constexpr std::int32_t COLS = 32;
inline constexpr std::int32_t ROWS = 30;

// A ram standing at (x, y), to register as it is or as a ghost; the player's
// own is placed by player().
inline std::shared_ptr<entities::units::Dasher> ram(double x, double y) {
    auto unit = std::make_shared<entities::units::Dasher>();
    unit->add({std::make_shared<ecs::components::Pos>(x, y)});
    return unit;
}

// A ram that nothing steers, as the player's after its attempt but, unlike a
// ghost, still to be hurt: a second unit of the player's side.
inline std::shared_ptr<entities::units::Dasher> bystander(double x, double y) {
    auto unit = ram(x, y);
    unit->remove_cls<ecs::components::Controller>();
    return unit;
}

inline double health(const ecs::Entity& e) {
    return e.get<ecs::components::Health>()->current;
}

class SmallLevel : public scenario::ScenarioEngine {
public:
    SmallLevel() {
        auto ground =
            scenario::textLayer("ground", std::vector<std::string>(ROWS, std::string(COLS, '#')));
        auto over = scenario::textLayer("over", scenario::openRows());
        tilemaps["ground"] = ground;
        tilemaps["over"] = over;
        tilemapRenderSystem = std::make_shared<ecs::systems::TilemapRenderSystem>(
            ecs::systems::TilemapRenderSystem::Layers{ground, tilemaps.at("props_under"),
                                                      tilemaps.at("units"), over},
            console->rom->sprites);
    }

    using ScenarioEngine::add;
    void add(const std::vector<std::shared_ptr<ecs::Entity>>& ents) { engine.addEntities(ents); }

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

    // The cell's tile number, or -1 for an empty cell.
    std::int32_t tile(const std::string& layer, std::int32_t col, std::int32_t line) const {
        const auto cell = tilemaps.at(layer)->get(col, line);
        return cell ? cell->index : -1;
    }
};

} // namespace small_level
