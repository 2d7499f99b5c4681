/*
 * Builds a Rom by moving in the palette and taking each content map as given, or a new empty one
 * where it is null.
 */
#include "morv/Rom.h"

namespace morv {

Rom::Rom(Palette palette, const RomContent& content)
    : palette(std::move(palette)), audio(orEmpty(content.audio)), data(orEmpty(content.data)),
      fonts(orEmpty(content.fonts)), sprites(orEmpty(content.sprites)),
      tilemaps(orEmpty(content.tilemaps)), tilesets(orEmpty(content.tilesets)) {}

} // namespace morv
