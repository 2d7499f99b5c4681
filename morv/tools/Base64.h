#pragma once

// Base64 with the standard alphabet and padding (RFC 4648, section 4). The
// decoder checks its input: a length that is not a multiple of 4, a character
// outside the alphabet or padding anywhere but at the end raises an error, so
// a damaged embedded cartridge is reported instead of being read as garbage.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morv::tools {

class Base64 {
public:
    static std::string encode(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> decode(std::string_view text);
};

} // namespace morv::tools
