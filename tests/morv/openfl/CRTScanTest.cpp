// The platform CRT's scan, a palette table and whole rows, against the same
// frame scanned through its beam one pixel at a time: palettes of no colour
// up to more than 256, opaque and transparent screen bitmaps, and screens
// smaller or larger than the frame.

#include "morv/openfl/CRT.h"

#include "morv/FrameBuffer.h"
#include "morv/Palette.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Scans through beam: a subclass gets the per-pixel scan.
class BeamingCRT : public morv::openfl::CRT {
public:
    using CRT::CRT;
    void beam(int32_t x, int32_t y, uint8_t index, const morv::Palette& palette) override {
        CRT::beam(x, y, index, palette);
    }
};

TEST(CRTScan, WritesWhatBeamWrites) {
    struct Case {
        int colors;
        int frameWidth, frameHeight;
        int screenWidth, screenHeight;
        bool transparent;
    };
    const Case CASES[] = {
        {29, 16, 9, 16, 9, false}, {29, 16, 9, 16, 9, true},  {0, 5, 4, 5, 4, false},
        {1, 5, 4, 5, 4, true},     {255, 7, 6, 7, 6, false},  {256, 7, 6, 7, 6, true},
        {300, 7, 6, 7, 6, false},  {29, 16, 9, 10, 5, false}, {29, 10, 5, 16, 9, true},
        {29, 1, 1, 1, 1, false},   {29, 0, 3, 4, 3, false},   {29, 256, 240, 256, 240, false},
    };
    std::mt19937 random(71);
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.colors << " colours, frame " << c.frameWidth << " x "
                                        << c.frameHeight << ", screen " << c.screenWidth << " x "
                                        << c.screenHeight << ", transparent " << c.transparent);
        std::vector<int32_t> rgb;
        for (int i = 0; i < c.colors; ++i) {
            rgb.push_back(static_cast<int32_t>(random() & 0xFFFFFF));
        }
        morv::Palette palette = morv::Palette::rgb8(rgb);
        // Colours with alpha below 255 show whether the screen keeps them.
        for (morv::Color32& color : palette.colors) {
            color = morv::Color32(static_cast<int32_t>(random()), morv::ColorFormat{3, 0, 1, 2});
        }
        palette.format({3, 0, 1, 2});
        morv::FrameBuffer frame(c.frameWidth, c.frameHeight);
        for (uint8_t& b : frame.data()) {
            b = static_cast<uint8_t>(random());
        }
        frame.scrollX = 3; // plays no part
        auto fastData = std::make_shared<kit::BitmapData>(c.screenWidth, c.screenHeight,
                                                          c.transparent, 0x12345678);
        auto beamData = std::make_shared<kit::BitmapData>(c.screenWidth, c.screenHeight,
                                                          c.transparent, 0x12345678);
        morv::openfl::CRT fast(fastData);
        BeamingCRT beaming(beamData);
        fast.raster(frame, palette);
        beaming.raster(frame, palette);
        ASSERT_EQ(fastData->pixels().size(), beamData->pixels().size());
        for (size_t i = 0; i < fastData->pixels().size(); ++i) {
            ASSERT_EQ(fastData->pixels()[i], beamData->pixels()[i]) << "pixel " << i;
        }
    }
}

} // namespace
