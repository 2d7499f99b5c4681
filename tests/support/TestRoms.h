#pragma once

// Cartridges for console tests, built in memory.

#include "morv/Rom.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// The plain ROM's palette with one short mono 16-bit sound under each name.
std::shared_ptr<morv::Rom> romWithSounds(const std::vector<std::string>& names);

// 29 colours whose darkest is index 1, like the shipped cartridge, and a
// 30 x 21 "splash" sprite of colour SPLASH_COLOR. With `withFont` a font
// "num" whose glyphs ('v', '.', '0' to '9') are solid 3 x 5 blocks of
// GLYPH_COLOR, each advancing 4 pixels, line height 5.
std::shared_ptr<morv::Rom> splashRom(bool withFont = true);

inline constexpr int32_t SPLASH_COLOR = 20;
inline constexpr int32_t GLYPH_COLOR = 21;

} // namespace test
