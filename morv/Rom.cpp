#include "morv/Rom.h"

namespace morv {

Rom::Rom(Palette palette, const RomContent& content)
    : palette(std::move(palette)), audio(et(content.audio)), data(et(content.data)),
      fonts(et(content.fonts)), sprites(et(content.sprites)), tilemaps(et(content.tilemaps)),
      tilesets(et(content.tilesets)) {}

} // namespace morv
