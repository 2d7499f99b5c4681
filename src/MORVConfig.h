#pragma once

// MORVConfig: the game's side of the console: the configuration record the
// console is booted with, its cartridge decoded from the image compiled into
// the program (cartridge/CartridgeImage.h), and the game's `main`, which the
// start-up splash calls for the first screen. The process's entry builds the
// record first of all, inside the top-level error handler and before any
// window exists, so that a damaged cartridge, or one without what the
// screens draw, ends in the error box (ProcessEntry.h).

#include "morv/AnyObject.h"

#include <memory>
#include <string_view>

namespace morv {
class MORV;
class Rom;
struct ConsoleConfig;
} // namespace morv

class MORVConfig {
public:
    // The font every screen writes with: it has the Cyrillic letters and "•".
    static constexpr const char* FONT = "russian";

    // Set by init(); DEZMain boots the console with it.
    static inline std::shared_ptr<morv::ConsoleConfig> morvConfig;

    // Builds morvConfig from the embedded cartridge.
    static void init();

    // The record for a cartridge given as base64 text of a zlib stream:
    // `rom` read from it, `main`, `resolution` 256 x 240 and no chips.
    // Raises the decoder's, the inflater's or the cartridge reader's error,
    // or checkCartridge's.
    static std::shared_ptr<morv::ConsoleConfig> build(std::string_view base64);

    // Raises Assets' error for the first font, sprite, sound or map that the
    // game's own screens name and the cartridge lacks.
    static void checkCartridge(const morv::Rom& rom);

    // The first screen: the font FONT becomes the console's default, W, A,
    // S, D, Space and Enter drive UP, LEFT, DOWN, RIGTH, A and START of
    // controller 0, and a new title menu.
    static morv::AnyObject main(morv::MORV& console);
};
