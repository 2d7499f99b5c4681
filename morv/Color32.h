#pragma once

// Color32: one colour built from a packed 32-bit value in a given component
// order, able to produce its packed device value in any other order.
// A format names the components of a packed value from its most significant
// byte down: 0 red, 1 green, 2 blue, 3 alpha; [3, 0, 1, 2] is 0xAARRGGBB.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace morv {

using ColorFormat = std::vector<int32_t>;

class Color32 {
public:
    // Raises "Input and output formats must containt exactly 4 components"
    // when a format given does not have 4 elements. The output format
    // defaults to the input format.
    explicit Color32(int32_t input, std::optional<ColorFormat> inFormat = std::nullopt,
                     std::optional<ColorFormat> outFormat = std::nullopt,
                     std::optional<int32_t> alpha = std::nullopt);

    // A 24-bit RGB value, opaque; the bits above 24 are ignored.
    static Color32 ofRGB8(int32_t rgb, std::optional<ColorFormat> outFormat = std::nullopt);

    int32_t component(int32_t id) const;
    // Squared distance in RGB; alpha takes no part.
    double distance(const Color32& other) const;
    // Raises "Format must consist of exactly 4 components" and changes nothing
    // when the format does not have 4 elements.
    Color32& setOutFormat(const ColorFormat& format);
    int32_t output() const { return _output; }

    std::array<uint8_t, 4> bytes{}; // packed value, least significant byte first
    ColorFormat inFormat;
    int32_t input = 0;
    int32_t hash = 0; // 0xRRGGBB
    int32_t r = 0, g = 0, b = 0, a = 0;
    double rf = 0, gf = 0, bf = 0, af = 0;
    double luminance = 0;

private:
    int32_t _output = 0;
};

} // namespace morv
