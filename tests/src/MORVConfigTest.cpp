#include "src/MORVConfig.h"

#include "cartridge/CartridgeImage.h"
#include "morv/ConsoleConfig.h"
#include "morv/Rom.h"
#include "morv/tools/Base64.h"
#include "morv/tools/Zlib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    EXPECT_FALSE(config->main); // no first state yet: the splash stays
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
    cut.resize(cut.size() / 8 * 4); // half, still whole base64 quads
    EXPECT_EQ(errorOf(zlibOfNoRom), "Invalid magic number");
    EXPECT_EQ(errorOf(noZlib), "incorrect header check");
    EXPECT_EQ(errorOf(cut), morv::tools::Zlib::TRUNCATED_STREAM);
    EXPECT_NE(errorOf("not base64!"), "no error");
}

} // namespace
