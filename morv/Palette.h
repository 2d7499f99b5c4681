#pragma once

// Palette: colours addressed by 1-based index (0 is transparent and has no
// colour), with colour-to-index look-up, closest colour, and the luminance
// order that gives the darkest and brightest index. The look-up tables are
// built once; format() only changes each colour's device value.

#include "morv/Color32.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace morv {

class Palette {
public:
    explicit Palette(std::vector<Color32> colors);

    // Null outside 1..numColors.
    const Color32* get(int32_t index) const {
        return index >= 1 && index <= numColors() ? &colors[static_cast<size_t>(index - 1)]
                                                  : nullptr;
    }
    int32_t getIndex(const Color32& color, bool nearest = false) const;
    // Lowest index among equal distances; 0 for a palette without colours.
    int32_t closest(const Color32& color) const;
    std::vector<int32_t> createIndecies() const { return _indecies; }
    // Formats every colour, or raises before changing any.
    Palette& format(const ColorFormat& pixelFormat);

    int32_t darkest() const { return _luminance.empty() ? 0 : _luminance.front(); }
    int32_t brightest() const { return _luminance.empty() ? 0 : _luminance.back(); }
    int32_t numColors() const { return static_cast<int32_t>(colors.size()); }
    const std::vector<int32_t>& indecies() const { return _indecies; }
    const std::vector<int32_t>& luminance() const { return _luminance; }

    static Palette rgb8(const std::vector<int32_t>& values);
    static Palette createDefault();

    std::vector<Color32> colors;

private:
    std::vector<int32_t> _indecies;
    std::unordered_map<int32_t, int32_t> _indexMap;
    std::vector<int32_t> _luminance;
};

} // namespace morv
