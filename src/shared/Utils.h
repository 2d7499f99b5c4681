#pragma once

// Utils: the text drawing every screen of the game uses.

#include <optional>
#include <string_view>

namespace morv {
class Bitmap;
class Font;
class IndexMap;
} // namespace morv

class Utils {
public:
    // The text with a shadow: first the text one pixel right and one down with
    // every visible pixel in colour 1, then the text itself (through colorMap
    // when given). The pivot, fractions of the measured text, applies to both;
    // by default (x, y) is the text's top-left corner.
    static morv::Bitmap& text_shadow(morv::Bitmap& bitmap, const morv::Font& font,
                                     std::u16string_view text, double x, double y,
                                     double pivotX = 0, double pivotY = 0,
                                     const morv::IndexMap* colorMap = nullptr);
};
