#pragma once

#include "morv/rom/RomChunk.h"

namespace morv::rom {

class TilemapChunk : public RomChunk {
public:
    TilemapChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(TILEMAP, std::move(name), std::move(data)) {}
};

} // namespace morv::rom
