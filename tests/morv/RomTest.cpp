/*
 * Checks that a Rom keeps each shared map handed in through RomContent and creates empty ones for
 * the rest, and that RomFlash uses the built-in 16-colour palette when none is given.
 */
#include "morv/Rom.h"

#include "morv/rom/RomFlash.h"

#include <gtest/gtest.h>

namespace {

using morv::Rom;
using morv::RomContent;
using morv::rom::RomFlash;

TEST(Rom, KeepsTheMapsItIsGivenAndCreatesTheOthers) {
    auto sprites = std::make_shared<morv::SpriteMap>();
    RomContent content;
    content.sprites = sprites;
    Rom rom(morv::Palette::rgb8({0x102030}), content);
    // The same shared pointer, so the Rom and the caller share one map.
    EXPECT_EQ(rom.sprites, sprites);
    for (const void* map :
         {static_cast<const void*>(rom.audio.get()), static_cast<const void*>(rom.data.get()),
          static_cast<const void*>(rom.fonts.get()), static_cast<const void*>(rom.tilemaps.get()),
          static_cast<const void*>(rom.tilesets.get())}) {
        EXPECT_NE(map, nullptr);
    }
    EXPECT_TRUE(rom.data->empty());
    EXPECT_EQ(rom.palette.numColors(), 1);
}

TEST(RomFlash, CreateAndEmptyDefaultToTheBuiltInPalette) {
    auto empty = RomFlash::empty();
    EXPECT_EQ(empty->palette.numColors(), 16);
    EXPECT_TRUE(empty->sprites->empty());
    EXPECT_TRUE(empty->audio->empty());

    RomContent content;
    content.sprites = std::make_shared<morv::SpriteMap>();
    auto created = RomFlash::create(std::nullopt, content);
    EXPECT_EQ(created->palette.numColors(), 16);
    EXPECT_EQ(created->sprites, content.sprites);
    EXPECT_NE(created->fonts, nullptr);

    // A supplied palette replaces the built-in one.
    auto own = RomFlash::empty(morv::Palette::rgb8({1, 2, 3}));
    EXPECT_EQ(own->palette.numColors(), 3);
}

} // namespace
