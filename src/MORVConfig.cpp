#include "src/MORVConfig.h"

#include "cartridge/CartridgeImage.h"
#include "morv/ConsoleConfig.h"
#include "morv/rom/RomFlash.h"
#include "morv/tools/Base64.h"

void MORVConfig::init() {
    morvConfig = build(cartridge::imageBase64());
}

std::shared_ptr<morv::ConsoleConfig> MORVConfig::build(std::string_view base64) {
    auto config = std::make_shared<morv::ConsoleConfig>();
    config->rom = morv::rom::RomFlash::fromBytes(morv::tools::Base64::decode(base64), true);
    config->resolution = {256, 240};
    return config;
}
