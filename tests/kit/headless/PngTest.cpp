/*
 * Writes a 3x2 image with opaque, half and fully transparent pixels through writePng, reads it
 * back with readPng, and expects every pixel unchanged. It also expects kit::Error for a missing
 * file, a file that is not a PNG, and a path that cannot be written.
 */
#include "kit/headless/Png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The test's random seed goes into the name, so runs with different seeds write different files in
// the temporary directory.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ".png"))
        .string();
}

TEST(Png, WritesAndReadsBackEveryPixel) {
    kit::headless::Image image;
    image.width = 3;
    image.height = 2;
    // The pixels include alpha 0x80 and 0x00, so the round trip must keep alpha as well as colour.
    image.pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const std::string path = tempPath("kit-png");
    kit::headless::writePng(image, path);
    const kit::headless::Image back = kit::headless::readPng(path);
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(Png, ReportsFilesItCannotUse) {
    EXPECT_THROW(kit::headless::readPng("/nonexistent/frame.png"), kit::Error);
    const std::string path = tempPath("kit-not-png");
    std::ofstream(path) << "not a png";
    EXPECT_THROW(kit::headless::readPng(path), kit::Error);
    std::filesystem::remove(path);
    kit::headless::Image image;
    image.width = 1;
    image.height = 1;
    image.pixels = {0};
    EXPECT_THROW(kit::headless::writePng(image, "/nonexistent/frame.png"), kit::Error);
}

} // namespace
