#pragma once

// A CRT that keeps the last scanned frame as palette indices and counts its
// scans, for driving the console headless.

#include "morv/CRT.h"

#include <cstdint>
#include <vector>

namespace test {

class TestCRT : public morv::CRT {
public:
    TestCRT(int32_t width, int32_t height);

    void beam(int32_t x, int32_t y, uint8_t index, const morv::Palette& palette) override;
    void vblank() override;
    void vsync() override;

    // The index at (x, y) of the last complete frame; 0 outside.
    int32_t at(int32_t x, int32_t y) const;

    int32_t width;
    int32_t height;
    std::vector<uint8_t> frame;    // the last complete frame
    std::vector<uint8_t> scanning; // the frame being scanned
    int32_t beams = 0;             // beam calls of the last complete frame
    int32_t vblanks = 0;
    int32_t vsyncs = 0;
    const morv::Palette* palette = nullptr; // as last passed to beam

private:
    int32_t beamsInFrame_ = 0;
};

} // namespace test
