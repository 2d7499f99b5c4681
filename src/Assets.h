#pragma once

// Assets: the cartridge's sprites and fonts as the game's screens draw them.
// A missing one is an error naming it, never a null to draw; `require`
// checks a whole list at once, so that the program can refuse a cartridge
// at start-up rather than in the middle of a game.

#include <string>
#include <string_view>
#include <vector>

namespace morv {
class Font;
class MORV;
class Rom;
class Sprite;
} // namespace morv

class Assets {
public:
    // The sound of a move on the menu and in the shop.
    static constexpr const char* SELECT_SOUND = "select";

    // Raises NO_SPRITE + the name.
    static const morv::Sprite& sprite(const morv::MORV& console, const std::string& name);
    // The console's default font; raises NO_DEFAULT_FONT when there is none.
    static const morv::Font& font(const morv::MORV& console);

    // Raises the first missing font, sprite, sound or data block of the
    // lists, naming it.
    static void require(const morv::Rom& rom, const std::vector<std::string>& fonts,
                        const std::vector<std::string>& sprites,
                        const std::vector<std::string>& sounds,
                        const std::vector<std::string>& data);

    static constexpr const char* NO_FONT = "The cartridge has no font ";
    static constexpr const char* NO_SPRITE = "The cartridge has no sprite ";
    static constexpr const char* NO_SOUND = "The cartridge has no sound ";
    static constexpr const char* NO_DATA = "The cartridge has no data block ";
    static constexpr const char* NO_DEFAULT_FONT = "The console has no default font";

    // NO_FONT etc. followed by the name in double quotes.
    static std::string missing(const char* what, std::string_view name);
};
