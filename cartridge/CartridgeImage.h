#pragma once

// The cartridge compiled into the program: base64 text of the zlib-wrapped
// image that the build packs from the sources in this folder (cartridge.json
// lists them). The game decodes it at start-up and hands the bytes to the
// cartridge reader.

#include <string>

namespace cartridge {

std::string imageBase64();

} // namespace cartridge
