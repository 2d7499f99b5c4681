/*
 * Looks up named cartridge assets and turns each missing or null entry into a morv::Error whose
 * message is the category prefix followed by the quoted name.
 */
#include "src/Assets.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Rom.h"

namespace {

// Works for any map whose values test like pointers; names are checked in list order, so only the
// first missing one is raised.
template <typename Map>
void requireAll(const Map& map, const std::vector<std::string>& names, const char* what) {
    for (const std::string& name : names) {
        const auto found = map.find(name);
        if (found == map.end() || !found->second) {
            throw morv::Error(Assets::missing(what, name));
        }
    }
}

} // namespace

std::string Assets::missing(const char* what, std::string_view name) {
    // Each prefix ends in a space, so NO_SPRITE with the name hero gives: The cartridge has no
    // sprite "hero".
    return std::string(what) + "\"" + std::string(name) + "\"";
}

const morv::Sprite& Assets::sprite(const morv::MORV& console, const std::string& name) {
    const morv::SpriteMap& sprites = *console.rom->sprites;
    const auto found = sprites.find(name);
    if (found == sprites.end() || !found->second) {
        throw morv::Error(missing(NO_SPRITE, name));
    }
    return *found->second;
}

const morv::Font& Assets::font(const morv::MORV& console) {
    if (!console.defaultFont) {
        throw morv::Error(NO_DEFAULT_FONT);
    }
    return *console.defaultFont;
}

void Assets::require(const morv::Rom& rom, const std::vector<std::string>& fonts,
                     const std::vector<std::string>& sprites,
                     const std::vector<std::string>& sounds, const std::vector<std::string>& data) {
    // Fonts are checked first, so a cartridge lacking several kinds reports a font.
    requireAll(*rom.fonts, fonts, NO_FONT);
    requireAll(*rom.sprites, sprites, NO_SPRITE);
    requireAll(*rom.audio, sounds, NO_SOUND);
    requireAll(*rom.data, data, NO_DATA);
}
