#pragma once

// Pictures of screens for a person to look at: a bitmap of palette indices
// seen through a palette, and frames saved as PNG files when the environment
// names a folder for them (SKARNEL_FRAME_DIR), so that a run can be looked at
// without the suite writing files by default.

#include "kit/headless/Image.h"

#include <string>

namespace morv {
class Bitmap;
class Palette;
} // namespace morv

namespace test {

// Index 0 and indices outside the palette are transparent black.
kit::headless::Image frameImage(const morv::Bitmap& bitmap, const morv::Palette& palette);

// Writes NAME.png into $SKARNEL_FRAME_DIR; does nothing when it is not set.
void saveFrame(const kit::headless::Image& image, const std::string& name);

} // namespace test
