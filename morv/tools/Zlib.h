#pragma once

// Zlib: one-shot zlib streams (RFC 1950) in memory, on top of the zlib library.

#include "morv/tools/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace morv::tools {

class Zlib {
public:
    // Inflates one whole zlib stream; bytes after its end are ignored.
    // Raises zlib's own message for a damaged stream, TRUNCATED_STREAM for
    // one cut short, and "Inflated data exceeds N bytes" as soon as the
    // output would pass maxSize, so memory stays bounded by maxSize.
    static Bytes inflate(std::span<const uint8_t> input, size_t maxSize);
    // level: 0 (stored) to 9 (smallest).
    static Bytes deflate(std::span<const uint8_t> input, int level = 9);

    static constexpr const char* TRUNCATED_STREAM = "unexpected end of zlib stream";
};

} // namespace morv::tools
