/*
 * Makes the BIOS over this container and keeps the console that boot returns.
 */
#include "src/DEZMain.h"

#include "morv/MORV.h"
#include "morv/openfl/BIOS.h"
#include "src/MORVConfig.h"

DEZMain::DEZMain() = default;

DEZMain::~DEZMain() = default;

void DEZMain::boot() {
    auto bios = std::make_shared<morv::openfl::BIOS>(*this);
    console_ = morv::MORV::boot(std::move(bios), MORVConfig::morvConfig);
}
