#pragma once

// The console's display on the platform layer: every beam writes the pixel's
// palette colour into the screen bitmap's pixels, which the BIOS scales and
// centres on the stage. Device colours are 0xAARRGGBB, the bitmap's own format.
//
// The scan of a frame expands the palette once into a table of all 256
// indices and writes the bitmap a row at a time. A subclass gets the
// per-pixel scan through its beam instead, whatever it overrides.

#include "morv/CRT.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kit {
class BitmapData;
}

namespace morv::openfl {

class CRT : public morv::CRT {
public:
    // What a pixel without a palette colour shows: index 0 or one past the
    // palette's end.
    static constexpr uint32_t NO_COLOR = 0xFF000000;

    explicit CRT(std::shared_ptr<kit::BitmapData> bitmapData);

    void beam(int32_t x, int32_t y, uint8_t index, const Palette& palette) override;
    void vblank() override;
    void vsync() override;

    const std::shared_ptr<kit::BitmapData>& bitmapData() const { return bitmapData_; }

protected:
    void scan(const FrameBuffer& frameBuffer, const Palette& palette) override;

private:
    // What beam writes for each index.
    static std::array<uint32_t, 256> colorsOf(const Palette& palette);

    std::shared_ptr<kit::BitmapData> bitmapData_;
};

} // namespace morv::openfl
