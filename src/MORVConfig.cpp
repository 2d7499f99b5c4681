/*
 * Builds the console's configuration record from the embedded cartridge and supplies the game's
 * first-screen function. init decodes the base64 image through build, which checks the cartridge
 * for every asset the screens name before setting main and the 256 x 240 resolution. main runs
 * later on the live console, installs the font and the keyboard bindings and returns the title
 * menu.
 */
#include "src/MORVConfig.h"

#include "cartridge/CartridgeImage.h"
#include "morv/ConsoleConfig.h"
#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/input/Keyboard.h"
#include "morv/rom/RomFlash.h"
#include "morv/tools/Base64.h"
#include "src/Assets.h"
#include "src/GameMain.h"
#include "src/Menu.h"
#include "src/Shop.h"

#include <string>
#include <vector>

namespace {

using morv::input::ControllerButton;

struct KeyBinding {
    int32_t code;
    ControllerButton button;
};

// Controller 0's keys: W, A, S, D, Space, Enter.
constexpr KeyBinding BINDINGS[] = {
    {87, ControllerButton::UP},    {65, ControllerButton::LEFT}, {83, ControllerButton::DOWN},
    {68, ControllerButton::RIGTH}, {32, ControllerButton::A},    {13, ControllerButton::START},
};

} // namespace

void MORVConfig::init() {
    morvConfig = build(cartridge::imageBase64());
}

std::shared_ptr<morv::ConsoleConfig> MORVConfig::build(std::string_view base64) {
    auto config = std::make_shared<morv::ConsoleConfig>();
    config->rom = morv::rom::RomFlash::fromBytes(morv::tools::Base64::decode(base64), true);
    // The check runs before the record is returned, so a cartridge that lacks an asset fails at
    // build time rather than on the screen that draws it.
    checkCartridge(*config->rom);
    config->main = &MORVConfig::main;
    config->resolution = {256, 240};
    return config;
}

void MORVConfig::checkCartridge(const morv::Rom& rom) {
    std::vector<std::string> sprites = {Menu::LOGO, Shop::ITEM_BACKGROUND, Shop::LOCK,
                                        GameMain::MONEY_BG, GameMain::SHOW_PLAYER_SPRITE};
    // Every unit on offer brings its own sprite, so the required list grows with Shop::offer().
    for (const Shop::Item& item : Shop::offer()) {
        sprites.push_back(item.sp);
    }
    Assets::require(rom, {FONT}, sprites, {Assets::SELECT_SOUND},
                    {std::string(Menu::FIRST_MAP) + ".tmj"});
}

morv::AnyObject MORVConfig::main(morv::MORV& console) {
    const auto font = console.rom->fonts->find(FONT);
    // An absent name and an entry holding a null font both end in the same missing-font error.
    if (font == console.rom->fonts->end() || !font->second) {
        throw morv::Error(Assets::missing(Assets::NO_FONT, FONT));
    }
    console.defaultFont = font->second;
    for (const KeyBinding& binding : BINDINGS) {
        // Every binding goes to controller 0; other controllers get no keys here.
        console.keyboard->map(binding.code, binding.button, 0);
    }
    return std::make_shared<Menu>(console);
}
