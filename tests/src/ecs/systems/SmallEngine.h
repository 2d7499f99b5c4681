#pragma once

// Small engines for the tests of the update systems: an entity registered with
// its components in one call, a system built and registered, a unit that counts
// its actions, and a tile layer drawn as text.

#include "src/ecs/Component.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/System.h"
#include "src/entities/units/UnitEntity.h"

#include "morv/Tilemap.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace small_engine {

using Components = std::vector<std::shared_ptr<ecs::Component>>;

// A new entity of type T with the components, registered with the engine.
template <class T = ecs::Entity>
std::shared_ptr<T> spawn(ecs::Engine& engine, const Components& cmps) {
    auto e = std::make_shared<T>();
    e->add(cmps);
    engine.addEntities({e});
    return e;
}

// A new system of type S, registered with the engine.
template <class S, class... Args>
std::shared_ptr<S> install(ecs::Engine& engine, Args&&... args) {
    auto s = std::make_shared<S>(std::forward<Args>(args)...);
    engine.addSystems({s});
    return s;
}

// A hireable unit that counts the calls of its two actions.
class CountingUnit : public entities::units::UnitEntity {
public:
    void action_on() override { ++on; }
    void action_off() override { ++off; }

    int on = 0;
    int off = 0;
};

// A tile layer of 8 x 8 cells without a tile set, from rows of text: '#' is a
// cell (any tile), '.' an empty one.
inline std::shared_ptr<morv::Tilemap> layer(std::initializer_list<std::string_view> rows) {
    const auto width = static_cast<std::int32_t>(rows.begin()->size());
    auto map =
        std::make_shared<morv::Tilemap>(nullptr, width, static_cast<std::int32_t>(rows.size()));
    std::int32_t line = 0;
    for (const std::string_view row : rows) {
        for (std::size_t col = 0; col < row.size(); ++col) {
            if (row[col] == '#') {
                map->set(static_cast<std::int32_t>(col), line, 1);
            }
        }
        ++line;
    }
    return map;
}

} // namespace small_engine
