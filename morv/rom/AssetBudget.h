#pragma once

// AssetBudget: the running charge of one image's chunks and of what their
// decoders build, against RomLimits::MAX_CHUNKS and MAX_ASSET_BYTES. Each
// decoder charges what it is about to build once the payload is known to
// hold it, before any of it is allocated, so a count that an image claims is
// refused before memory is spent on it.

#include "morv/rom/RomLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morv::rom {

class AssetBudget {
public:
    explicit AssetBudget(int64_t maxBytes = RomLimits::MAX_ASSET_BYTES) : maxBytes_(maxBytes) {}

    // One more chunk with a name of nameBytes bytes: CHUNK_BYTES and the
    // name's copies. The chunk past MAX_CHUNKS raises "Too many chunks (N,
    // at most 65536)".
    void addChunk(size_t nameBytes);
    // count things of each bytes (both >= 0); a total past the limit raises
    // "Decoded assets exceed 134217728 bytes" and leaves the charge as it was.
    void charge(int64_t count, int64_t each);
    void charge(int64_t bytes) { charge(1, bytes); }
    // The same, with what was charged after the limit in the error:
    // "Decoded assets exceed 134217728 bytes (<what>)".
    void charge(int64_t bytes, std::string_view what);

    int64_t charged() const { return charged_; }
    int64_t chunks() const { return chunks_; }

private:
    // Charges and returns true, or leaves the charge as it was.
    bool tryCharge(int64_t count, int64_t each);
    std::string exceeded() const;

    int64_t maxBytes_;
    int64_t charged_ = 0;
    int64_t chunks_ = 0;
};

} // namespace morv::rom
