/*
 * Tests how the game's console configuration is built from a base64 cartridge. Input passes from
 * base64 to zlib inflation to the ROM reader, and whatever error a layer raises surfaces as the
 * text of the exception from build. checkCartridge refuses any ROM that lacks a font, sprite,
 * sound or data entry the screens name, or that holds a null one. main sets the default font,
 * rebinds the keys on controller 0 and returns a title Menu. A console built without the shipped
 * cartridge makes main raise the missing-font message.
 */
#include "src/MORVConfig.h"

#include "cartridge/CartridgeImage.h"
#include "morv/ConsoleConfig.h"
#include "morv/Font.h"
#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/audio/AudioData.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "morv/tools/Base64.h"
#include "morv/tools/Zlib.h"
#include "src/Assets.h"
#include "src/Menu.h"
#include "tests/support/CleanState.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the exception's text, or "no error" when build succeeds, so each layer's message can be
// compared directly.
std::string errorOf(const std::string& base64) {
    try {
        MORVConfig::build(base64);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(MORVConfig, TheEmbeddedCartridgeAtTheConsolesResolution) {
    MORVConfig::init();
    const std::shared_ptr<morv::ConsoleConfig> config = MORVConfig::morvConfig;
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->rom, nullptr);
    EXPECT_EQ(config->resolution, (std::vector<int32_t>{256, 240}));
    EXPECT_TRUE(config->main); // the splash hands over to it
    EXPECT_FALSE(config->chips);
    EXPECT_EQ(config->rom->palette.numColors(), 29);
    EXPECT_EQ(config->rom->sprites->count("splash"), 1u);
    EXPECT_EQ(config->rom->fonts->count("num"), 1u);
}

TEST(MORVConfig, ADamagedCartridgeRaisesTheReadersError) {
    const std::vector<uint8_t> notARom = {'N', 'O', 'P', 'E'};
    const std::string zlibOfNoRom =
        morv::tools::Base64::encode(morv::tools::Zlib::deflate(notARom));
    const std::string noZlib = morv::tools::Base64::encode(notARom);
    std::string cut = cartridge::imageBase64();
    // cut.size() / 8 * 4 rounds down to a multiple of four near half the length; 1003 characters,
    // for example, become 500. The base64 still decodes, so the failure comes from zlib seeing a
    // truncated stream.
    cut.resize(cut.size() / 8 * 4); // half, still whole base64 quads
    // The errors come from different layers: valid zlib holding a non-ROM fails at the ROM's magic
    // number, while raw bytes fail zlib's header check.
    EXPECT_EQ(errorOf(zlibOfNoRom), "Invalid magic number");
    EXPECT_EQ(errorOf(noZlib), "incorrect header check");
    EXPECT_EQ(errorOf(cut), morv::tools::Zlib::TRUNCATED_STREAM);
    EXPECT_NE(errorOf("not base64!"), "no error");
    // A sprite chunk whose header declares 70000 frames, above the 65536 limit. The error is
    // prefixed with the chunk's number, kind and name.
    const std::string manyFrames = morv::tools::Base64::encode(test::rom::deflatedWithChunk(
        3, "splash", test::rom::spriteHead(0, 0, 70000), test::rom::spriteZeros(0, 0, 70000)));
    EXPECT_EQ(errorOf(manyFrames),
              R"(chunk 1 (sprite "splash"): Too many frames (70000, at most 65536))")
        << "the error box names the chunk";
    // Sounds of a few hundred bytes that would each take 53 MB once converted.
    test::rom::Bytes sounds = test::rom::workedExample();
    // Each of the three sounds would take 52929816 bytes once converted. Two together come to
    // 105859632, which fits under 134217728; the third brings the total to 158789448, so "select"
    // is the one refused.
    for (const char* name : {"coin", "pew", "select"}) {
        test::rom::appendChunk(sounds, 6, name, test::rom::soundHead(1, 300), 300);
    }
    EXPECT_EQ(errorOf(morv::tools::Base64::encode(morv::tools::Zlib::deflate(sounds))),
              R"(chunk 3 (audio "select"): Decoded assets exceed 134217728 bytes (the sound, at )"
              R"(1 Hz, takes 52929816 bytes once converted to 44100 Hz))")
        << "refused before the console converts any";
}

// The shipped cartridge without one asset: the check names the first
// missing one. The screens cannot draw without these, so a cartridge that
// lacks one is refused before any window exists.
TEST(MORVConfig, ACartridgeWithoutWhatTheScreensNameIsRefused) {
    MORVConfig::init();
    const morv::Rom& shipped = *MORVConfig::morvConfig->rom;
    // The shipped cartridge itself passes the check.
    EXPECT_EQ(test::errorOf([&] { MORVConfig::checkCartridge(shipped); }), "no error");

    enum Kind { FONT, SPRITE, SOUND, DATA };
    const std::vector<std::pair<Kind, std::string>> needed = {
        {FONT, "russian"},    {SPRITE, "sp_logo"},     {SPRITE, "sp_ubg"},
        {SPRITE, "sp_lock"},  {SPRITE, "sp_money_bg"}, {SPRITE, "sp_current"},
        {SPRITE, "sp_unit"},  {SPRITE, "sp_shooter"},  {SPRITE, "sp_tank_v"},
        {SPRITE, "sp_flyer"}, {SOUND, "select"},       {DATA, "intro.tmj"},
    };
    for (const auto& [kind, name] : needed) {
        SCOPED_TRACE(name);
        // Each map is copy-constructed from the shipped one, so erasing an entry affects neither
        // the shipped ROM nor later cases.
        morv::RomContent content{std::make_shared<morv::AudioMap>(*shipped.audio),
                                 std::make_shared<morv::DataMap>(*shipped.data),
                                 std::make_shared<morv::FontMap>(*shipped.fonts),
                                 std::make_shared<morv::SpriteMap>(*shipped.sprites),
                                 std::make_shared<morv::TilemapMap>(*shipped.tilemaps),
                                 std::make_shared<morv::TilesetMap>(*shipped.tilesets)};
        const char* what = nullptr;
        switch (kind) {
        case FONT:
            ASSERT_EQ(content.fonts->erase(name), 1u);
            what = Assets::NO_FONT;
            break;
        case SPRITE:
            ASSERT_EQ(content.sprites->erase(name), 1u);
            what = Assets::NO_SPRITE;
            break;
        case SOUND:
            ASSERT_EQ(content.audio->erase(name), 1u);
            what = Assets::NO_SOUND;
            break;
        case DATA:
            ASSERT_EQ(content.data->erase(name), 1u);
            what = Assets::NO_DATA;
            break;
        }
        const morv::Rom lacking(shipped.palette, content);
        // The expected message is the Assets prefix for that kind followed by the quoted name.
        EXPECT_EQ(test::errorOf([&] { MORVConfig::checkCartridge(lacking); }),
                  std::string(what) + "\"" + name + "\"");
    }
    // A null entry is as good as none.
    morv::RomContent nulled;
    // Only the font map is filled in, with "russian" present but null; the check still reports it
    // as missing.
    nulled.fonts = std::make_shared<morv::FontMap>(*shipped.fonts);
    (*nulled.fonts)["russian"] = nullptr;
    const morv::Rom withNull(shipped.palette, nulled);
    EXPECT_EQ(test::errorOf([&] { MORVConfig::checkCartridge(withNull); }),
              "The cartridge has no font \"russian\"");
}

class MORVConfigMain : public test::CleanState {};

// The font "russian", W, A, S, D, Space and Enter on controller 0 in place
// of the keys bound there before, and a new title menu.
TEST_F(MORVConfigMain, FontKeysAndTheMenu) {
    MORVConfig::init();
    test::TestConsole console(MORVConfig::morvConfig->rom);
    // Whatever main returns must hold a Menu as its state.
    const morv::AnyObject first = MORVConfig::main(*console);
    EXPECT_NE(std::dynamic_pointer_cast<Menu>(first.asState()), nullptr);
    EXPECT_EQ(console->defaultFont, console->rom->fonts->at("russian"));

    using B = morv::input::ControllerButton;
    struct Case {
        int32_t code;
        int32_t controller; // -1: none
        B button;
    };
    // 87, 65, 83 and 68 are the character codes of W, A, S and D. 74 reaching no controller shows
    // that an earlier binding on controller 0 was replaced, while 38 and 40 still reach controller
    // 1, so other controllers keep their bindings.
    const std::vector<Case> cases = {
        {87, 0, B::UP},     {65, 0, B::LEFT},  {83, 0, B::DOWN}, {68, 0, B::RIGTH},
        {32, 0, B::A},      {13, 0, B::START}, {74, -1, B::A},   {75, 0, B::B},
        {27, 0, B::SELECT}, {38, 1, B::UP},    {40, 1, B::DOWN},
    };
    std::vector<std::pair<int32_t, B>> pressed;
    for (int32_t i = 0; i < 4; ++i) {
        // One listener on each of the four controllers records its index, so a key that reaches
        // the wrong controller shows up in the list.
        console->ctrl(i)->listen([&pressed, i](const morv::input::ControllerEvent& e) {
            if (e.kind == morv::input::ControllerEvent::Kind::BUTTON_DOWN) {
                pressed.emplace_back(i, e.button);
            }
        });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        pressed.clear();
        // The key goes down and then up, but only BUTTON_DOWN is recorded, so each key yields at
        // most one entry.
        console->keyboard->keyDown(c.code);
        console->keyboard->keyUp(c.code);
        const std::vector<std::pair<int32_t, B>> expected =
            c.controller < 0 ? std::vector<std::pair<int32_t, B>>{}
                             : std::vector<std::pair<int32_t, B>>{{c.controller, c.button}};
        EXPECT_EQ(pressed, expected);
    }
    // whichKey looks up a binding in reverse: START on controller 0 is Enter (13), and controller
    // 1 has no key for it.
    EXPECT_EQ(console->keyboard->whichKey(0, B::START), 13);
    EXPECT_EQ(console->keyboard->whichKey(1, B::START), std::nullopt);
}

// A record built some other way, over a cartridge without the font.
TEST_F(MORVConfigMain, WithoutTheFontItRaises) {
    // The default TestConsole is built without the shipped cartridge, and main raises the same
    // missing-font message that checkCartridge gives.
    test::TestConsole console;
    EXPECT_EQ(test::errorOf([&] { MORVConfig::main(*console); }),
              "The cartridge has no font \"russian\"");
}

} // namespace
