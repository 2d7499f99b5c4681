// The cartridge manifest names every sprite, sound and map the game uses, in
// the formats the game was made for, and the whole manifest packs.

#include "tools/pack/IndexedImage.h"
#include "tools/pack/Manifest.h"
#include "tools/pack/Packer.h"
#include "tools/pack/PaletteFile.h"
#include "tools/pack/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using romtool::ChunkKind;
using romtool::ChunkSpec;
using romtool::Manifest;

const std::filesystem::path CARTRIDGE = SKARNEL_CARTRIDGE_DIR;

class ContentTest : public ::testing::Test {
protected:
    const ChunkSpec* chunk(ChunkKind kind, const std::string& name) const {
        for (const ChunkSpec& c : manifest.chunks) {
            if (c.kind == kind && c.name == name) {
                return &c;
            }
        }
        return nullptr;
    }

    Manifest manifest = Manifest::read(CARTRIDGE / "cartridge.json");
    romtool::PaletteFile palette = romtool::PaletteFile::read(CARTRIDGE / "palette.gpl");
};

TEST_F(ContentTest, EverySpriteTheGameDrawsHasTheSizeItsBoxesAndLayoutAskFor) {
    // {name, smallest width, largest width, smallest height, largest height}
    const struct {
        const char* name;
        int minWidth, maxWidth, minHeight, maxHeight;
    } sprites[] = {
        {"sp_unit", 10, 14, 8, 12},     {"sp_shooter", 10, 14, 10, 12},
        {"sp_tank_v", 8, 12, 10, 14},   {"sp_tank_h", 10, 14, 8, 12},
        {"sp_tank_proj", 3, 3, 3, 3},   {"sp_flyer", 14, 18, 14, 18},
        {"sp_flyer_proj", 3, 3, 3, 3},  {"sp_knight", 11, 15, 18, 22},
        {"sp_coin", 5, 6, 5, 6},        {"sp_current", 5, 9, 2, 4},
        {"sp_money_bg", 40, 56, 9, 12}, {"sp_ubg", 28, 36, 28, 36},
        {"sp_lock", 10, 14, 12, 16},    {"sp_logo", 1, 255, 1, 2 * (172 - 48) - 20},
    };
    for (const auto& s : sprites) {
        SCOPED_TRACE(s.name);
        const ChunkSpec* spec = chunk(ChunkKind::SPRITE, s.name);
        ASSERT_NE(spec, nullptr);
        const romtool::IndexedImage image = romtool::IndexedImage::read(spec->file, palette);
        EXPECT_GE(image.width(), s.minWidth);
        EXPECT_LE(image.width(), s.maxWidth);
        EXPECT_GE(image.height(), s.minHeight);
        EXPECT_LE(image.height(), s.maxHeight);
        if (s.minWidth == s.maxWidth || std::string(s.name) == "sp_coin") {
            EXPECT_EQ(image.width(), image.height()) << "square";
        }
    }
}

TEST_F(ContentTest, TheShootersGunAndTheFlyersWingGunsSitWhereTheirShotsLeave) {
    // The shot leaves 3 px right of the shooter's feet and 10 px up: its top row.
    const romtool::IndexedImage shooter =
        romtool::IndexedImage::read(chunk(ChunkKind::SPRITE, "sp_shooter")->file, palette);
    EXPECT_NE(shooter.at(shooter.width() / 2 + 3, 0), 0);
    // Flyer shots leave 9 px left and right of its centre: at its outermost columns.
    const romtool::IndexedImage flyer =
        romtool::IndexedImage::read(chunk(ChunkKind::SPRITE, "sp_flyer")->file, palette);
    bool left = false;
    bool right = false;
    for (int y = 0; y < flyer.height() / 2; ++y) {
        left = left || flyer.at(0, y) != 0;
        right = right || flyer.at(flyer.width() - 1, y) != 0;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(ContentTest, EverySoundTheGamePlaysIsShortMonoInItsFormat) {
    const struct {
        const char* name;
        int bits;
        int32_t rate;
    } sounds[] = {
        {"coin", 8, 44100},  {"dash", 8, 44100},      {"explode", 8, 44100}, {"flyp", 8, 44100},
        {"hit0", 8, 44100},  {"hit1", 8, 44100},      {"pew", 8, 44100},     {"select", 16, 22050},
        {"spawn", 8, 44100}, {"tank_shot", 8, 44100},
    };
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const ChunkSpec* spec = chunk(ChunkKind::AUDIO, s.name);
        ASSERT_NE(spec, nullptr);
        const romtool::WavFile wav = romtool::WavFile::read(spec->file);
        EXPECT_EQ(wav.channels(), 1);
        EXPECT_EQ(wav.bitsPerSample(), s.bits);
        EXPECT_EQ(wav.rate(), s.rate);
        const double seconds = static_cast<double>(wav.frames()) / wav.rate();
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 0.5);
    }
}

TEST_F(ContentTest, TheMapsAndTheTileSetFileAreDataBlocksNamedAsTheLevelLooksThemUp) {
    for (const char* name : {"tiles.tsj", "intro.tmj", "battle.tmj"}) {
        const ChunkSpec* spec = chunk(ChunkKind::DATA, name);
        ASSERT_NE(spec, nullptr) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(spec->file)) << name;
    }
}

TEST_F(ContentTest, TheWholeManifestPacks) {
    std::vector<romtool::PackedChunk> chunks;
    ASSERT_NO_THROW(chunks = romtool::Packer::pack(manifest));
    EXPECT_EQ(chunks.size(), manifest.chunks.size());
}

} // namespace
