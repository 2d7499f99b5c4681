#pragma once

// Zlib: one-shot zlib streams (RFC 1950) in memory, on top of the zlib library.

#include "morv/tools/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace morv::tools {

class Zlib {
public:
    // Inflates one whole zlib stream; bytes after its end are ignored.
    // Raises zlib's own message for a damaged stream, TRUNCATED_STREAM for
    // one cut short, and exceeds(maxSize) as soon as the output passes
    // maxSize. At no time does it hold more than maxSize bytes of output: a
    // stream that outgrows a first guess at its size is measured, then
    // inflated a second time into a buffer of exactly its size.
    static Bytes inflate(std::span<const uint8_t> input, size_t maxSize);
    // level: 0 (stored) to 9 (smallest).
    static Bytes deflate(std::span<const uint8_t> input, int level = 9);

    static constexpr const char* TRUNCATED_STREAM = "unexpected end of zlib stream";
    // "Inflated data exceeds N bytes".
    static std::string exceeds(size_t maxSize);
};

} // namespace morv::tools
