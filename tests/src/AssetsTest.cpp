/*
 * Checks the asset lookups against a test console. A present asset is handed back as the same
 * object. A missing one throws an error naming its kind and name.
 */
#include "src/Assets.h"

#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

namespace {

// A console whose cartridge has no assets at all: each lookup names what
// is missing instead of handing out nothing to draw.
TEST(Assets, AMissingAssetIsAnErrorNamingIt) {
    test::TestConsole console;
    EXPECT_EQ(test::errorOf([&] { Assets::sprite(*console, "sp_logo"); }),
              "The cartridge has no sprite \"sp_logo\"");
    // With the default font cleared, font() throws the fixed NO_DEFAULT_FONT message rather than a
    // named one.
    console->defaultFont = nullptr;
    EXPECT_EQ(test::errorOf([&] { Assets::font(*console); }), Assets::NO_DEFAULT_FONT);
    // require's third list is sounds and its fourth is data blocks; with every list empty it
    // throws nothing.
    EXPECT_EQ(test::errorOf([&] { Assets::require(*console->rom, {}, {}, {"select"}, {}); }),
              "The cartridge has no sound \"select\"");
    EXPECT_EQ(test::errorOf([&] { Assets::require(*console->rom, {}, {}, {}, {"intro.tmj"}); }),
              "The cartridge has no data block \"intro.tmj\"");
    EXPECT_EQ(test::errorOf([&] { Assets::require(*console->rom, {}, {}, {}, {}); }), "no error");
}

TEST(Assets, ASpriteThatIsThere) {
    test::TestConsole console;
    auto logo = std::make_shared<morv::Sprite>("sp_logo", 2, 1);
    (*console->rom->sprites)["sp_logo"] = logo;
    EXPECT_EQ(&Assets::sprite(*console, "sp_logo"), logo.get());
    (*console->rom->sprites)["sp_logo"] = nullptr;
    // An entry that is present but null counts as missing, just like no entry at all.
    EXPECT_EQ(test::errorOf([&] { Assets::sprite(*console, "sp_logo"); }),
              "The cartridge has no sprite \"sp_logo\"");
}

} // namespace
