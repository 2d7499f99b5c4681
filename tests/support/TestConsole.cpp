/*
 * plainRom gives a four-colour ROM with empty content. The constructor fills the shared config
 * with the ROM, main and resolution before passing it to boot with the BIOS.
 */
#include "tests/support/TestConsole.h"

#include "morv/Rom.h"

namespace test {

std::shared_ptr<morv::Rom> plainRom() {
    return std::make_shared<morv::Rom>(
        morv::Palette::rgb8({0x404040, 0x101010, 0x808080, 0xF0F0F0}), morv::RomContent{});
}

TestConsole::TestConsole(std::shared_ptr<morv::Rom> rom,
                         morv::Fn<morv::AnyObject(morv::MORV&)> main,
                         std::vector<int32_t> resolution) {
    config->rom = std::move(rom);
    config->main = std::move(main);
    config->resolution = std::move(resolution);
    console = morv::MORV::boot(bios, config);
}

} // namespace test
