#pragma once

// Frame: what the headless backend presented after one frame: a copy of each
// visible bitmap's pixels with its place on the stage, and the stage's size and
// background. compose() draws it as the window would show it: background
// margins, bitmaps scaled by nearest neighbour.

#include "kit/headless/Image.h"

#include <cstdint>
#include <vector>

namespace kit::headless {

struct Layer {
    // The bitmap's rectangle in stage pixels.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Its pixels, unscaled.
    Image picture;
    bool transparent = false;
};

struct Frame {
    // Frames counted from 0, and the clock when the frame ran.
    int index = 0;
    int time = 0;
    int stageWidth = 0;
    int stageHeight = 0;
    // 0xRRGGBB.
    std::uint32_t background = 0;
    // Bottom first.
    std::vector<Layer> layers;
};

Image compose(const Frame& frame);

} // namespace kit::headless
