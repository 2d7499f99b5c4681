#pragma once

// TilemapUpdate: cells to place into the level's tile layers, by layer name
// ("collision", "props_under"); a null tile empties its cell. The command map
// is shared with whoever built it.

#include "src/ecs/Component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace morv {
struct TileCell;
}

namespace ecs::components {

class TilemapUpdate : public ComponentOf<TilemapUpdate, "ecs.components.TilemapUpdate"> {
public:
    struct Command {
        std::int32_t tx;
        std::int32_t ty;
        std::shared_ptr<morv::TileCell> tile;
    };
    using Commands = std::map<std::string, std::vector<Command>>;

    explicit TilemapUpdate(std::shared_ptr<Commands> cmds) : cmds(std::move(cmds)) {}

    std::shared_ptr<Commands> cmds;
};

} // namespace ecs::components
