#pragma once

// DataChunk (kind 5): any bytes, handed out unchanged (the game keeps JSON
// text there).

#include "morv/rom/RomChunk.h"

namespace morv::rom {

class DataChunk : public RomChunk {
public:
    DataChunk(std::string name, std::shared_ptr<tools::Bytes> data)
        : RomChunk(DATA, std::move(name), std::move(data)) {}

    // The chunk's own block, the same one on every call.
    const std::shared_ptr<tools::Bytes>& getBytes() const { return data; }
};

} // namespace morv::rom
