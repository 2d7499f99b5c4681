/*
 * Double-buffers the beam: beam writes palette indices into scanning and drops points off the
 * screen, and vsync copies scanning into frame, which at reads. vblank zeroes the beam count,
 * which vsync then publishes as beams.
 */
#include "tests/support/TestCRT.h"

namespace test {

TestCRT::TestCRT(int32_t width, int32_t height)
    : morv::CRT({3, 0, 1, 2}), width(width), height(height),
      frame(static_cast<size_t>(width) * static_cast<size_t>(height)), scanning(frame.size()) {}

void TestCRT::beam(int32_t x, int32_t y, uint8_t index, const morv::Palette& p) {
    ++beamsInFrame_;
    palette = &p;
    if (x >= 0 && x < width && y >= 0 && y < height) {
        scanning[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            index;
    }
}

void TestCRT::vblank() {
    ++vblanks;
    beamsInFrame_ = 0;
}

void TestCRT::vsync() {
    ++vsyncs;
    // scanning is never cleared, so a pixel not beamed in this frame keeps the index it had in an
    // earlier frame.
    frame = scanning;
    beams = beamsInFrame_;
}

int32_t TestCRT::at(int32_t x, int32_t y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        return 0;
    }
    return frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

} // namespace test
