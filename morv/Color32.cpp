/*
 * Decodes a packed 32-bit colour into components and re-encodes it in another component order. A
 * format lists component ids (0 red, 1 green, 2 blue, 3 alpha) from the most significant byte
 * down. The constructor splits input into bytes and picks out each component. It then derives 0..1
 * fractions, a 24-bit RGB hash and a relative luminance. Finally setOutFormat packs the components
 * into _output in the output order.
 */
#include "morv/Color32.h"

#include "morv/Error.h"

#include <algorithm>
#include <cmath>

namespace morv {

namespace {

const ColorFormat kRGBA{0, 1, 2, 3};
const ColorFormat kARGB{3, 0, 1, 2};

// The byte of component `id` in a packed value laid out by `format`.
int32_t componentOf(const std::array<uint8_t, 4>& bytes, const ColorFormat& format, int32_t id) {
    auto it = std::find(format.begin(), format.end(), id);
    if (it == format.end()) {
        return 0;
    }
    // Format position 0 is the most significant byte, bytes[3]: with {3,0,1,2}, red (id 0) sits at
    // position 1 and is read from bytes[2].
    return bytes[static_cast<size_t>(3 - (it - format.begin()))];
}

// sRGB to linear light, as relative luminance defines it.
double linear(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

Color32::Color32(int32_t input, std::optional<ColorFormat> inFormat,
                 std::optional<ColorFormat> outFormat, std::optional<int32_t> alpha) {
    ColorFormat in = inFormat ? std::move(*inFormat) : kRGBA;
    ColorFormat out = outFormat ? std::move(*outFormat) : in;
    if (in.size() != 4 || out.size() != 4) {
        throw Error("Input and output formats must containt exactly 4 components");
    }
    this->inFormat = std::move(in);
    this->input = input;
    const auto u = static_cast<uint32_t>(input);
    bytes = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
             static_cast<uint8_t>(u >> 24)};
    r = componentOf(bytes, this->inFormat, 0);
    g = componentOf(bytes, this->inFormat, 1);
    b = componentOf(bytes, this->inFormat, 2);
    rf = r / 255.0;
    gf = g / 255.0;
    bf = b / 255.0;
    // The hash is 0xRRGGBB whatever the alpha and format: r 0x12, g 0x34 and b 0x56 give 0x123456.
    hash = r * 65536 + g * 256 + b;
    // An explicit alpha overrides the packed one; ofRGB8 passes 255, so a 0xRRGGBB value comes out
    // opaque.
    a = alpha ? *alpha : componentOf(bytes, this->inFormat, 3);
    af = a / 255.0;
    luminance = (0.7152 * linear(gf) + 0.2126 * linear(rf)) + 0.0722 * linear(bf);
    setOutFormat(out);
}

Color32 Color32::ofRGB8(int32_t rgb, std::optional<ColorFormat> outFormat) {
    return Color32(rgb, kARGB, outFormat ? std::move(outFormat) : kARGB, 255);
}

int32_t Color32::component(int32_t id) const {
    switch (id) {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        // An unknown id in an output format packs a 0 byte.
        return 0;
    }
}

double Color32::distance(const Color32& other) const {
    const double dr = r - other.r, dg = g - other.g, db = b - other.b;
    // Squared Euclidean distance over the 0..255 RGB components; alpha is ignored and no square
    // root is taken.
    return dg * dg + dr * dr + db * db;
}

Color32& Color32::setOutFormat(const ColorFormat& format) {
    if (format.size() != 4) {
        throw Error("Format must consist of exactly 4 components");
    }
    bytes[3] = static_cast<uint8_t>(component(format[0]));
    bytes[2] = static_cast<uint8_t>(component(format[1]));
    bytes[1] = static_cast<uint8_t>(component(format[2]));
    bytes[0] = static_cast<uint8_t>(component(format[3]));
    const uint32_t packed = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                            uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    _output = static_cast<int32_t>(packed);
    return *this;
}

} // namespace morv
