#pragma once

#include "morv/rom/RomChunk.h"

namespace morv::rom {

class FontChunk : public RomChunk {
public:
    FontChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(FONT, std::move(name), std::move(data)) {}
};

} // namespace morv::rom
