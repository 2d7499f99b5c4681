/*
 * Composes a headless frame into an opaque pixel image: the background fills it, then each layer
 * is drawn in list order by nearest-pixel sampling, blending over what lies below when the layer
 * is transparent.
 */
#include "kit/headless/Frame.h"

#include <algorithm>
#include <cmath>

namespace kit::headless {

namespace {

// Source-over blend with 8-bit alpha, rounded to nearest, always giving an opaque result: red 255
// at alpha 128 over black gives (255*128+127)/255 = 128.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    if (a == 255) {
        return src;
    }
    auto channel = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        return ((s * a + d * (255 - a) + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void draw(const Layer& layer, Image& out) {
    const Image& pic = layer.picture;
    if (pic.width == 0 || pic.height == 0 || layer.width == 0 || layer.height == 0) {
        return;
    }
    // Pixel centres that fall into the rectangle take the source pixel under them.
    const double left = std::min(layer.x, layer.x + layer.width);
    const double top = std::min(layer.y, layer.y + layer.height);
    const double w = std::fabs(layer.width);
    const double h = std::fabs(layer.height);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(w) || !std::isfinite(h)) {
        return;
    }
    // A pixel is covered when its centre lies in the rectangle; ceil(v-0.5) is the first such
    // pixel, clamped to the image: left 2.3 gives ceil(1.8) = 2, whose centre 2.5 is inside.
    auto edge = [](double value, int limit) {
        return static_cast<int>(
            std::clamp(std::ceil(value - 0.5), 0.0, static_cast<double>(limit)));
    };
    const int x0 = edge(left, out.width);
    const int y0 = edge(top, out.height);
    const int x1 = edge(left + w, out.width);
    const int y1 = edge(top + h, out.height);
    for (int y = y0; y < y1; ++y) {
        // Maps the pixel centre back into the picture; the clamp absorbs rounding at the far edge.
        int sy = static_cast<int>((y + 0.5 - top) * pic.height / h);
        sy = std::clamp(sy, 0, pic.height - 1);
        if (layer.height < 0) {
            sy = pic.height - 1 - sy;
        }
        for (int x = x0; x < x1; ++x) {
            int sx = static_cast<int>((x + 0.5 - left) * pic.width / w);
            sx = std::clamp(sx, 0, pic.width - 1);
            if (layer.width < 0) {
                sx = pic.width - 1 - sx;
            }
            std::uint32_t& dst =
                out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                           static_cast<std::size_t>(x)];
            const std::uint32_t src = pic.at(sx, sy);
            // An opaque layer overwrites the pixel with alpha forced to 255.
            dst = layer.transparent ? over(src, dst) : (src | 0xFF000000u);
        }
    }
}

} // namespace

Image compose(const Frame& frame) {
    Image image;
    image.width = std::max(0, frame.stageWidth);
    image.height = std::max(0, frame.stageHeight);
    image.pixels.assign(static_cast<std::size_t>(image.width) *
                            static_cast<std::size_t>(image.height),
                        0xFF000000u | frame.background);
    for (const Layer& layer : frame.layers) {
        draw(layer, image);
    }
    return image;
}

} // namespace kit::headless
