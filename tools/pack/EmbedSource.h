#pragma once

// The C++ source that compiles a packed cartridge image into a program: the
// image as base64 text, split into string literals of a few KiB each (well
// below every compiler's limit on one literal), joined again at run time by
// cartridge::imageBase64() (cartridge/CartridgeImage.h).

#include <cstdint>
#include <span>
#include <string>

namespace romtool {

class EmbedSource {
public:
    static std::string of(std::span<const uint8_t> image);

    static constexpr size_t PIECE = 4096;
};

} // namespace romtool
