/*
 * Checks that the CRT writes palette colours into a BitmapData as opaque 32-bit pixels, one pixel
 * per beam and every pixel per raster. The fixture makes a 4 by 2 bitmap, a CRT drawing into it
 * and a two-colour palette, and formats the palette to the CRT's pixel format before any test
 * draws.
 */
#include "morv/openfl/CRT.h"

#include "morv/FrameBuffer.h"
#include "morv/Palette.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

namespace {

class CRTTest : public ::testing::Test {
protected:
    // The constructor body runs after all three members are built, so crt.pixelFormat is ready;
    // data is declared before crt because crt is built from it.
    CRTTest() { palette.format(crt.pixelFormat); }

    std::shared_ptr<kit::BitmapData> data = std::make_shared<kit::BitmapData>(4, 2, false);
    morv::openfl::CRT crt{data};
    morv::Palette palette = morv::Palette::rgb8({0x1A1C2C, 0xFF8000});
};

TEST_F(CRTTest, WritesTheFormattedPaletteColour) {
    EXPECT_EQ(crt.pixelFormat, (morv::ColorFormat{3, 0, 1, 2}));
    crt.beam(1, 0, 1, palette);
    crt.beam(3, 1, 2, palette);
    EXPECT_EQ(data->getPixel32(1, 0), 0xFF1A1C2Cu);
    EXPECT_EQ(data->getPixel32(3, 1), 0xFFFF8000u);
}

TEST_F(CRTTest, AnIndexWithoutAColourShowsOpaqueBlack) {
    for (uint8_t index : {0, 3, 255}) {
        // Painting index 1 first makes the pixel non-black, so the check below shows the missing
        // index really wrote NO_COLOR.
        crt.beam(0, 0, 1, palette);
        crt.beam(0, 0, index, palette);
        EXPECT_EQ(data->getPixel32(0, 0), morv::openfl::CRT::NO_COLOR) << int(index);
    }
    EXPECT_EQ(morv::openfl::CRT::NO_COLOR, 0xFF000000u);
}

TEST_F(CRTTest, RasterWritesEveryPixelEveryFrame) {
    morv::FrameBuffer frame(4, 2);
    frame.fill(2);
    frame.seti(0, 1, 1);
    for (int pass = 0; pass < 2; ++pass) {
        crt.raster(frame, palette);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(data->getPixel32(x, y), x == 0 && y == 1 ? 0xFF1A1C2Cu : 0xFFFF8000u);
            }
        }
        data->setPixel32(2, 0, 0); // overwritten by the next frame
    }
}

} // namespace
