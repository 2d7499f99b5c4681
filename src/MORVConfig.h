#pragma once

// MORVConfig: the game's side of the console: the configuration record the
// console is booted with, its cartridge decoded from the image compiled into
// the program (cartridge/CartridgeImage.h). The process's entry builds it
// first of all, inside the top-level error handler and before any window
// exists, so that a damaged cartridge ends in the error box (ProcessEntry.h).

#include <memory>
#include <string_view>

namespace morv {
struct ConsoleConfig;
}

class MORVConfig {
public:
    // Set by init(); DEZMain boots the console with it.
    static inline std::shared_ptr<morv::ConsoleConfig> morvConfig;

    // Builds morvConfig from the embedded cartridge.
    static void init();

    // The record for a cartridge given as base64 text of a zlib stream:
    // `rom` read from it, `resolution` 256 x 240, no `main` yet (so the
    // console's start-up splash stays current) and no chips. Raises the
    // decoder's, the inflater's or the cartridge reader's error.
    static std::shared_ptr<morv::ConsoleConfig> build(std::string_view base64);
};
