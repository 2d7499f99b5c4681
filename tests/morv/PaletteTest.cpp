/*
 * Checks Color32 packing and format checks, and Palette lookups. A Color32 keeps r, g, b and a, a
 * hash of its RGB value, and an output value laid out by an output format. Bad formats throw
 * morv::Error with exact messages and leave the colour as it was. Palette indices start at 1, so 0
 * means no match and get(0) is null.
 */
#include "morv/Palette.h"

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::Color32;
using morv::Palette;

// Passes only if f throws morv::Error whose what() equals text character for character; a normal
// return fails, and any other exception type escapes to gtest.
void expectError(const std::function<void()>& f, const std::string& text) {
    try {
        f();
        FAIL() << "no error, expected: " << text;
    } catch (const morv::Error& e) {
        EXPECT_EQ(e.what(), text);
    }
}

TEST(Color32, PacksComponentsInTheRequestedOrder) {
    Color32 c = Color32::ofRGB8(0x1A1C2C);
    EXPECT_EQ(c.r, 0x1A);
    EXPECT_EQ(c.g, 0x1C);
    EXPECT_EQ(c.b, 0x2C);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(c.hash, 0x1A1C2C);
    // The default layout puts alpha in the top byte, then r, g and b.
    EXPECT_EQ(static_cast<uint32_t>(c.output()), 0xFF1A1C2Cu);
    c.setOutFormat({0, 1, 2, 3});
    // Ids 0 to 3 name r, g, b and a, and the first format entry fills the most significant byte,
    // so {0, 1, 2, 3} gives 0x1A1C2CFF; bytes then holds that value lowest byte first.
    EXPECT_EQ(static_cast<uint32_t>(c.output()), 0x1A1C2CFFu);
    EXPECT_EQ(c.bytes, (std::array<uint8_t, 4>{0xFF, 0x2C, 0x1C, 0x1A}));
    c.setOutFormat({3, 7, 1, 2}); // an unknown id puts 0 in its byte
    EXPECT_EQ(static_cast<uint32_t>(c.output()), 0xFF001C2Cu);
}

TEST(Color32, FormatsWithoutAComponentReadZero) {
    // An input format naming r four times leaves g, b and a at 0, and r takes 0x11, the most
    // significant byte.
    Color32 c(0x11223344, morv::ColorFormat{0, 0, 0, 0});
    EXPECT_EQ(c.r, 0x11);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(Color32(0, std::nullopt, std::nullopt, 0x1FF).a, 0x1FF) << "alpha stored unmasked";
}

TEST(Color32, FormatErrors) {
    expectError(
        [] {
            Color32(0, morv::ColorFormat{0, 1, 2});
        },
        "Input and output formats must containt exactly 4 components");
    expectError(
        [] {
            Color32(0, std::nullopt, morv::ColorFormat{0, 1, 2, 3, 0});
        },
        "Input and output formats must containt exactly 4 components");
    Color32 c = Color32::ofRGB8(0x123456);
    const int32_t before = c.output();
    // The rejected setOutFormat keeps the previous format, so output is unchanged.
    expectError([&] { c.setOutFormat({0, 1}); }, "Format must consist of exactly 4 components");
    EXPECT_EQ(c.output(), before);
}

TEST(Palette, DefaultPaletteLuminanceOrder) {
    Palette p = Palette::createDefault();
    EXPECT_EQ(p.numColors(), 16);
    EXPECT_EQ(p.luminance(),
              (std::vector<int32_t>{1, 9, 2, 16, 10, 3, 8, 15, 4, 11, 7, 14, 5, 6, 12, 13}));
    EXPECT_EQ(p.darkest(), 1);
    EXPECT_EQ(p.brightest(), 13);
    EXPECT_EQ(p.get(0), nullptr);
    EXPECT_EQ(p.get(17), nullptr);
    EXPECT_EQ(p.get(16)->hash, 0x333C57);
}

TEST(Palette, DuplicatesAndLookups) {
    // Indices 2 and 5 hold the same colour, so exact and nearest lookups must each pick one of
    // them.
    Palette p = Palette::rgb8({0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x808080});
    EXPECT_EQ(p.getIndex(Color32::ofRGB8(0x808080)), 5) << "equal colours: highest index";
    EXPECT_EQ(p.closest(Color32::ofRGB8(0x808080)), 2) << "equal distances: lowest index";
    Color32 otherAlpha(0x808080, morv::ColorFormat{3, 0, 1, 2}, std::nullopt, 7);
    EXPECT_EQ(p.getIndex(otherAlpha), 5) << "alpha is not compared";
    // Without the second argument a colour absent from the palette gives 0; with true the nearest
    // colour is returned instead, here red at index 3.
    EXPECT_EQ(p.getIndex(Color32::ofRGB8(0xF00000)), 0);
    EXPECT_EQ(p.getIndex(Color32::ofRGB8(0xF00000), true), 3);
    // Equal luminance keeps index order.
    EXPECT_EQ(p.luminance(), (std::vector<int32_t>{1, 3, 2, 5, 4}));
}

TEST(Palette, EmptyPaletteIsDefined) {
    Palette p({});
    EXPECT_EQ(p.darkest(), 0);
    EXPECT_EQ(p.brightest(), 0);
    EXPECT_EQ(p.closest(Color32::ofRGB8(0)), 0);
    EXPECT_EQ(p.getIndex(Color32::ofRGB8(0), true), 0);
    EXPECT_NO_THROW(p.format({1, 2})) << "nothing to format";
}

TEST(Palette, FormatChangesEveryColourOrNone) {
    Palette p = Palette::rgb8({0x010203, 0x040506});
    p.format({0, 1, 2, 3});
    EXPECT_EQ(static_cast<uint32_t>(p.get(2)->output()), 0x040506FFu);
    expectError([&] { p.format({0}); }, "Format must consist of exactly 4 components");
    EXPECT_EQ(static_cast<uint32_t>(p.get(1)->output()), 0x010203FFu);
    // createIndecies returns an independent vector, so writing to it leaves indecies() as it was.
    std::vector<int32_t> copy = p.createIndecies();
    copy[0] = 99;
    EXPECT_EQ(p.indecies()[0], 1);
}

} // namespace
