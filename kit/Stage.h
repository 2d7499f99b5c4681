#pragma once

// Stage: the root of one window's display list, of the window's size in
// pixels, with the window's background colour behind everything. The window
// owns it. Backends read what to show with collectBitmaps and report a new
// window size with resize.

#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

class Window;

// One bitmap as the stage shows it: its picture and its rectangle in stage pixels.
struct StageBitmap {
    std::shared_ptr<const BitmapData> data;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, std::uint32_t color, Window* window = nullptr);

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // The background colour, 0xRRGGBB.
    std::uint32_t color() const { return color_; }
    // The window this stage belongs to; null for a stage of its own.
    Window* window() const { return window_; }

    // For backends: takes the new size, then dispatches "resize".
    void resize(int width, int height);

    // The visible bitmaps with a picture, bottom first.
    void collectBitmaps(std::vector<StageBitmap>& out) const;

protected:
    Stage* asStage() override { return this; }

private:
    int width_;
    int height_;
    std::uint32_t color_;
    Window* window_;
};

} // namespace kit
