/*
 * Draws text with a one-pixel shadow. The shadow pass goes first, offset by (1, 1) with every
 * palette colour drawn as colour 1. The text then goes on top with the caller's map.
 */
#include "src/shared/Utils.h"

#include "morv/Font.h"
#include "morv/IndexMap.h"

namespace {

// Every colour of the cartridge's 29-colour palette.
constexpr int PALETTE_COLORS = 29;

} // namespace

morv::Bitmap& Utils::text_shadow(morv::Bitmap& bitmap, const morv::Font& font,
                                 std::u16string_view text, double x, double y, double pivotX,
                                 double pivotY, const morv::IndexMap* colorMap) {
    morv::IndexMap shadow;
    // Colours 1 to 29 are mapped; colour 0 is left out of the map.
    for (int color = 1; color <= PALETTE_COLORS; ++color) {
        shadow.set(color, 1);
    }
    font.draw_pivot(bitmap, text, x + 1, y + 1, pivotX, pivotY, &shadow);
    // The text is drawn second so it covers its own shadow, and the call returns what this draw
    // returns.
    return font.draw_pivot(bitmap, text, x, y, pivotX, pivotY, colorMap);
}
