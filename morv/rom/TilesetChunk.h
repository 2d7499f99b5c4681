#pragma once

#include "morv/rom/RomChunk.h"

namespace morv::rom {

class TilesetChunk : public RomChunk {
public:
    TilesetChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(TILESET, std::move(name), std::move(data)) {}
};

} // namespace morv::rom
