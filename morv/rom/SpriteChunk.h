#pragma once

#include "morv/rom/RomChunk.h"

namespace morv::rom {

class SpriteChunk : public RomChunk {
public:
    SpriteChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(SPRITE, std::move(name), std::move(data)) {}
};

} // namespace morv::rom
