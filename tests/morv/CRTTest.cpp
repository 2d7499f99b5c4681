/*
 * Checks the CRT base class: raster sends vblank, then one beam per frame-buffer byte in row order
 * with the palette passed through, then vsync. RecordingCRT overrides those three hooks to log
 * their arguments as strings.
 */
#include "morv/CRT.h"

#include "morv/FrameBuffer.h"
#include "morv/Palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingCRT : public morv::CRT {
public:
    RecordingCRT() : morv::CRT({3, 0, 1, 2}) {}
    void beam(int32_t x, int32_t y, uint8_t index, const morv::Palette& palette) override {
        calls.push_back("beam(" + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(index) + ")");
        // The address lets the test check that raster hands beam the caller's own palette object.
        seen = &palette;
    }
    void vblank() override { calls.push_back("vblank"); }
    void vsync() override { calls.push_back("vsync"); }
    std::vector<std::string> calls;
    const morv::Palette* seen = nullptr;
};

TEST(CRT, RasterScansBytesRowByRow) {
    RecordingCRT crt;
    morv::Palette palette = morv::Palette::createDefault();
    morv::FrameBuffer fb(2, 2);
    fb.data()[0] = 5;
    fb.data()[1] = 7;
    // Byte 2 is never set; the expected beam(0,1,0) relies on a new frame buffer holding zero.
    fb.data()[3] = 0;
    fb.scrollX = 1; // scroll, wrap and mask play no part
    fb.wrapX = true;
    fb.mask = std::make_shared<morv::Bitmap>(2, 2);
    crt.raster(fb, palette);
    EXPECT_EQ(crt.calls, (std::vector<std::string>{"vblank", "beam(0,0,5)", "beam(1,0,7)",
                                                   "beam(0,1,0)", "beam(1,1,0)", "vsync"}));
    EXPECT_EQ(crt.seen, &palette);
}

// A height of zero gives no beams, but the frame is still opened and closed.
TEST(CRT, EmptyFrameBufferGivesOnlyTheFrame) {
    RecordingCRT crt;
    morv::FrameBuffer fb(4, 0);
    crt.raster(fb, morv::Palette::createDefault());
    EXPECT_EQ(crt.calls, (std::vector<std::string>{"vblank", "vsync"}));
}

TEST(CRT, BaseDoesNothing) {
    morv::CRT crt({3, 0, 1, 2});
    morv::FrameBuffer fb(3, 3);
    crt.raster(fb, morv::Palette::createDefault());
    crt.backPorch(0);
    crt.frontPorch(0);
    // Without overrides these calls return quietly; only the pixel format given to the constructor
    // is checked.
    EXPECT_EQ(crt.pixelFormat, (morv::ColorFormat{3, 0, 1, 2}));
}

} // namespace
