// The built cartridge holds every sprite, sound and map the game uses, in the
// sizes and formats the game was made for, and the maps exactly as authored.

#include "cartridge/CartridgeImage.h"

#include "morv/Rom.h"
#include "morv/rom/RomFlash.h"
#include "morv/tools/Base64.h"
#include "tools/pack/FileBytes.h"
#include "tools/pack/IndexedImage.h"
#include "tools/pack/PaletteFile.h"
#include "tools/romtool/Romtool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The build supplies this directory as a macro; the sprites, palette and maps in it are read back
// and compared with what was packed.
const std::filesystem::path CARTRIDGE = SKARNEL_CARTRIDGE_DIR;

// What `romtool info` says about the built image.
const json& info() {
    // Runs the tool once per test process and caches the parsed output. EXPECT rather than ASSERT
    // is used because gtest's ASSERT macros only work in functions returning void, and this lambda
    // returns the JSON.
    static const json parsed = [] {
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string> args{"info", CARTRIDGE_IMAGE};
        EXPECT_EQ(romtool::run(args, out, err), 0) << err.str();
        return json::parse(out.str());
    }();
    return parsed;
}

// Indexes a tool listing by "name"; if two entries share a name, the later one is kept.
std::map<std::string, json> byName(const json& list) {
    std::map<std::string, json> out;
    for (const json& entry : list) {
        out[entry["name"].get<std::string>()] = entry;
    }
    return out;
}

romtool::IndexedImage source(const std::string& sprite) {
    // The PNG is read through the palette file, so at() yields palette indexes and 0 means an
    // empty pixel, as in the packed sprites.
    return romtool::IndexedImage::read(CARTRIDGE / "sprites" / (sprite + ".png"),
                                       romtool::PaletteFile::read(CARTRIDGE / "palette.gpl"));
}

TEST(Content, RomtoolInfoListsEverySpriteTheGameDrawsInTheSizeItsBoxesAskFor) {
    const struct {
        const char* name;
        int minWidth, maxWidth, minHeight, maxHeight;
    } expected[] = {
        {"sp_unit", 10, 14, 8, 12},
        {"sp_shooter", 10, 14, 10, 12},
        {"sp_tank_v", 8, 12, 10, 14},
        {"sp_tank_h", 10, 14, 8, 12},
        {"sp_tank_proj", 3, 3, 3, 3},
        {"sp_flyer", 14, 18, 14, 18},
        {"sp_flyer_proj", 3, 3, 3, 3},
        {"sp_knight", 11, 15, 18, 22},
        {"sp_coin", 5, 6, 5, 6},
        {"sp_current", 5, 9, 2, 4},
        {"sp_money_bg", 40, 56, 9, 12},
        {"sp_ubg", 28, 36, 28, 36},
        {"sp_lock", 10, 14, 12, 16},
        // Centred at y 48 and clear of the menu's first line, centred at y 172.
        {"sp_logo", 1, 255, 1, 2 * (172 - 48 - 10)},
    };
    const std::map<std::string, json> sprites = byName(info()["sprites"]);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(sprites.contains(e.name));
        const json& s = sprites.at(e.name);
        EXPECT_EQ(s["frames"], 1);
        EXPECT_GE(s["width"], e.minWidth);
        EXPECT_LE(s["width"], e.maxWidth);
        EXPECT_GE(s["height"], e.minHeight);
        EXPECT_LE(s["height"], e.maxHeight);
    }
    // The coin must be square, not merely within its 5-to-6 range on each side.
    EXPECT_EQ(sprites.at("sp_coin")["width"], sprites.at("sp_coin")["height"]);
}

TEST(Content, RomtoolInfoListsTheTenSoundsShortAndMonoInTheirFormats) {
    const struct {
        const char* name;
        int bits;
        int rate;
    } expected[] = {
        {"coin", 8, 44100},  {"dash", 8, 44100},      {"explode", 8, 44100}, {"flyp", 8, 44100},
        {"hit0", 8, 44100},  {"hit1", 8, 44100},      {"pew", 8, 44100},     {"select", 16, 22050},
        {"spawn", 8, 44100}, {"tank_shot", 8, 44100},
    };
    const std::map<std::string, json> sounds = byName(info()["audio"]);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(sounds.contains(e.name));
        const json& s = sounds.at(e.name);
        EXPECT_EQ(s["channels"], 1);
        EXPECT_EQ(s["bitsPerSample"], e.bits);
        EXPECT_EQ(s["rate"], e.rate);
        // Length is sample frames divided by rate: at 44100 Hz the bounds are 2205 to 22050
        // frames; for "select" at 22050 Hz they are 1103 to 11025 frames.
        const double seconds = s["frames"].get<double>() / e.rate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 0.5);
    }
}

TEST(Content, TheLevelsMapBlocksAreTheAuthoredMapsByteForByte) {
    const std::shared_ptr<morv::Rom> rom =
        morv::rom::RomFlash::fromBytes(morv::tools::Base64::decode(cartridge::imageBase64()), true);
    const std::map<std::string, json> data = byName(info()["data"]);
    for (const char* name : {"tiles.tsj", "intro.tmj", "battle.tmj"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(data.contains(name));
        // ASSERT here keeps the dereference below from running on a block that is absent.
        ASSERT_TRUE(rom->data->contains(name));
        const std::filesystem::path file =
            std::string(name) == "tiles.tsj" ? CARTRIDGE / name : CARTRIDGE / "maps" / name;
        EXPECT_EQ(*rom->data->at(name), romtool::FileBytes::read(file));
    }
}

TEST(Content, TheShootersGunAndTheFlyersWingGunsSitWhereTheirShotsLeave) {
    // The bullet leaves 3 px right of the shooter's feet and 10 px up: its top row.
    const romtool::IndexedImage shooter = source("sp_shooter");
    // The column is counted from the sprite's horizontal centre: a 12-wide shooter needs ink at
    // column 9 of row 0.
    EXPECT_NE(shooter.at(shooter.width() / 2 + 3, 0), 0);
    // Flyer shots leave 9 px left and right of its centre and 9 px up: at the
    // outermost columns of its upper half.
    const romtool::IndexedImage flyer = source("sp_flyer");
    bool left = false;
    bool right = false;
    // height / 2 rounds down, so a 16-row flyer is searched in rows 0 to 7 of its first and last
    // columns.
    for (int y = 0; y < flyer.height() / 2; ++y) {
        left = left || flyer.at(0, y) != 0;
        right = right || flyer.at(flyer.width() - 1, y) != 0;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

} // namespace
