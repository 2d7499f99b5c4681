/*
 * Builds three look-up tables once from the colour list: hash to 1-based index, the indices 1..n
 * in order, and the same indices sorted by luminance. getIndex tries the exact hash first and may
 * fall back to closest, which is a linear scan. format touches only the colours.
 */
#include "morv/Palette.h"

#include "morv/Error.h"

#include <algorithm>
#include <numeric>

namespace morv {

Palette::Palette(std::vector<Color32> colorList) : colors(std::move(colorList)) {
    const auto n = static_cast<int32_t>(colors.size());
    for (int32_t i = 0; i < n; ++i) {
        _indexMap[colors[static_cast<size_t>(i)].hash] = i + 1; // equal colours: highest index
    }
    _indecies.resize(colors.size());
    std::iota(_indecies.begin(), _indecies.end(), 1);
    _luminance = _indecies;
    // The sort is stable, so colours of equal luminance keep their index order: darkest() gets the
    // lowest index among the darkest ties, and brightest() the highest among the brightest.
    std::stable_sort(_luminance.begin(), _luminance.end(), [this](int32_t i, int32_t j) {
        return colors[static_cast<size_t>(i - 1)].luminance <
               colors[static_cast<size_t>(j - 1)].luminance;
    });
}

int32_t Palette::getIndex(const Color32& color, bool nearest) const {
    auto it = _indexMap.find(color.hash);
    if (it != _indexMap.end()) {
        return it->second;
    }
    // With no exact match the result is 0 unless nearest is set.
    return nearest ? closest(color) : 0;
}

int32_t Palette::closest(const Color32& color) const {
    int32_t best = 0;
    double bestDistance = 0;
    for (int32_t i : _indecies) {
        const double d = colors[static_cast<size_t>(i - 1)].distance(color);
        // best == 0 marks the first colour, so no starting distance is needed.
        if (best == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Palette& Palette::format(const ColorFormat& pixelFormat) {
    // An empty palette accepts any format.
    if (!colors.empty() && pixelFormat.size() != 4) {
        throw Error("Format must consist of exactly 4 components");
    }
    for (Color32& c : colors) {
        c.setOutFormat(pixelFormat);
    }
    return *this;
}

Palette Palette::rgb8(const std::vector<int32_t>& values) {
    std::vector<Color32> list;
    list.reserve(values.size());
    for (int32_t v : values) {
        list.push_back(Color32::ofRGB8(v));
    }
    return Palette(std::move(list));
}

Palette Palette::createDefault() {
    return rgb8({0x1A1C2C, 0x5D275D, 0xB13E53, 0xEF7D57, 0xFFCD75, 0xA7F070, 0x38B764, 0x257179,
                 0x29366F, 0x3B5DC9, 0x41A6F6, 0x73EFF7, 0xF4F4F4, 0x94B0C2, 0x566C86, 0x333C57});
}

} // namespace morv
