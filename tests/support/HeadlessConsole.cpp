/*
 * Builds the console for tests: a MovieClip root on the headless stage, a BIOS on that root, then
 * a boot from the shared configuration.
 */
#include "tests/support/HeadlessConsole.h"

#include "morv/openfl/BIOS.h"

namespace test {

HeadlessConsole::HeadlessConsole(std::shared_ptr<morv::Rom> rom,
                                 morv::Fn<morv::AnyObject(morv::MORV&)> main, bool autosize,
                                 kit::WindowAttributes attributes)
    : app(std::move(attributes)) {
    root = app.stage().addChild(std::make_shared<kit::MovieClip>());
    auto made = std::make_shared<morv::openfl::BIOS>(*root, autosize);
    // The raw pointer is taken before `made` is moved into boot, which leaves `made` empty.
    bios = made.get();
    config->rom = std::move(rom);
    config->main = std::move(main);
    // The resolution is fixed at 256×240 whatever the window size.
    config->resolution = {256, 240};
    console = morv::MORV::boot(std::move(made), config);
}

} // namespace test
