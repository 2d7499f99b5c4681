/*
 * Decodes hand-built sprite payloads with SpriteChunk. A payload holds one-byte width and height
 * and a 32-bit frame count, then each frame's 32-bit duration in ms and width × height pixel
 * bytes. After that come a 16-bit animation count and, per animation, a 16-bit name length, the
 * name, 32-bit from and to, and a direction byte. Short payloads report what was being read, its
 * size and its offset, and counts past MAX_FRAMES are refused. Each frame and animation is charged
 * to an AssetBudget, and encode must produce what decode reads and refuse what decode would.
 */
#include "morv/rom/SpriteChunk.h"

#include "morv/Sprite.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

namespace {

using morv::rom::AssetBudget;
using morv::rom::RomLimits;
using morv::rom::SpriteChunk;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;
using test::rom::spriteHead;
using test::rom::spriteZeros;

// Decodes under the chunk name "s" without an explicit budget.
std::shared_ptr<morv::Sprite> decode(Bytes payload) {
    return SpriteChunk("s", std::make_shared<Bytes>(std::move(payload))).getSprite();
}

TEST(SpriteChunk, DecodesFramesAndAnimations) {
    auto sprite = decode(cat({
        {0x02, 0x01, 0x02, 0x00, 0x00, 0x00},                 // 2 x 1, 2 frames
        {0x64, 0x00, 0x00, 0x00, 0x05, 0x06},                 // 100 ms
        {0x00, 0x00, 0x00, 0x00, 0x07, 0x08},                 // 0 ms
        {0x02, 0x00},                                         // 2 animations
        {0x02, 0x00, 'u', 'p', 0, 0, 0, 0, 1, 0, 0, 0, 0xFF}, // "up" 0..1, direction -1
        {0x02, 0x00, 'u', 'p', 1, 0, 0, 0, 1, 0, 0, 0, 0x02}, // "up" again: replaces
    }));
    EXPECT_EQ(sprite->name, "s");
    EXPECT_EQ(sprite->width(), 2);
    EXPECT_EQ(sprite->height(), 1);
    EXPECT_EQ(sprite->x, 0);
    ASSERT_EQ(sprite->frames().size(), 2u);
    EXPECT_EQ(sprite->frames()[0].duration, 100);
    EXPECT_EQ(sprite->frames()[1].data, (Bytes{7, 8}));
    // The second "up" replaces the first, so one animation remains with its 1..1 and direction 2.
    ASSERT_EQ(sprite->animations.size(), 1u);
    const morv::SpriteAnimation& up = sprite->animations.at("up");
    EXPECT_EQ(up.from, 1);
    EXPECT_EQ(up.to, 1);
    EXPECT_EQ(up.direction, 2);
}

TEST(SpriteChunk, NoFramesForACountOfZeroOrLess) {
    // FF FF FF FF reads as -1, which gives no frames; the animation count 0 follows at once.
    auto sprite = decode({0x08, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    EXPECT_TRUE(sprite->frames().empty());
    EXPECT_EQ(sprite->width(), 8);
}

TEST(SpriteChunk, PayloadsCutShort) {
    const struct {
        const char* payload;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"frame pixels cut short",
         {0x02, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3},
         "Eof reading the frames (8 bytes) at offset 6 of the payload"},
        {"frame count far past the payload",
         {0x10, 0x10, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},
         "Eof reading the frames (558345748220 bytes) at offset 6 of the payload"},
        {"frames of 0 pixels, huge count",
         {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},
         "Eof reading the frames (8589934588 bytes) at offset 6 of the payload"},
        {"no animation count",
         {0x01, 0x01, 0x00, 0, 0, 0},
         "Eof reading the animation count at offset 6 of the payload"},
        {"animation name cut short",
         {0x01, 0x01, 0x00, 0, 0, 0, 1, 0, 9, 0, 'a'},
         "Eof reading an animation name (9 bytes) at offset 10 of the payload"},
    };
    // Offset 6 is just past the head. For 16 × 16 frames each takes 4 + 256 = 260 bytes, and
    // 2,147,483,647 × 260 = 558,345,748,220; zero-pixel frames still need 4 × 2,147,483,647 =
    // 8,589,934,588. The name length sits at offset 8, so the name starts at 10.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { decode(c.bytes); }), c.error) << c.payload;
    }
}

TEST(SpriteChunk, FramesPastTheLimitAreRefusedBeforeAnyIsBuilt) {
    const int32_t past = RomLimits::MAX_FRAMES + 1;
    // The zero bytes the frames need are appended, so only the count can fail.
    Bytes payload = spriteHead(0, 0, past);
    payload.resize(payload.size() + spriteZeros(0, 0, past));
    EXPECT_EQ(errorOf([&] { decode(payload); }), "Too many frames (65537, at most 65536)");
    // Exactly MAX_FRAMES decodes in full.
    payload = spriteHead(0, 0, past - 1);
    payload.resize(payload.size() + spriteZeros(0, 0, past - 1));
    EXPECT_EQ(decode(payload)->frames().size(), static_cast<size_t>(past - 1));
}

TEST(SpriteChunk, FramesAndAnimationsAreCharged) {
    // Two frames of 4 + 2 bytes fill the 12 zero bytes; "run" is followed by 9 zero bytes of
    // bounds and direction.
    const SpriteChunk chunk("s", std::make_shared<Bytes>(cat({
                                     {0x02, 0x01, 0x02, 0x00, 0x00, 0x00}, // 2 x 1, 2 frames
                                     Bytes(12),
                                     {0x01, 0x00}, // 1 animation
                                     {0x03, 0x00, 'r', 'u', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                 })));
    AssetBudget budget;
    chunk.getSprite(budget);
    // Each frame costs FRAME_BYTES plus its 2 pixels; the animation costs ANIMATION_BYTES plus
    // twice its 3-byte name.
    EXPECT_EQ(budget.charged(),
              2 * (RomLimits::FRAME_BYTES + 2) + RomLimits::ANIMATION_BYTES + 2 * 3);
    // The first frame already needs FRAME_BYTES + 2, more than this cap, whose size the message
    // shows as 64.
    AssetBudget small(RomLimits::FRAME_BYTES);
    EXPECT_EQ(errorOf([&] { chunk.getSprite(small); }), "Decoded assets exceed 64 bytes");
}

TEST(SpriteChunk, EncodeRoundTrips) {
    morv::Sprite sprite("x", 3, 1);
    sprite.add_frame({1, 2, 3}, 40);
    sprite.add_frame({4, 5, 6}, 0);
    sprite.add_animation("blink", 0, 1, 2);
    auto back = SpriteChunk::encode("x", sprite).getSprite();
    ASSERT_EQ(back->frames().size(), 2u);
    EXPECT_EQ(back->frames()[0].duration, 40);
    EXPECT_EQ(back->frames()[1].data, (Bytes{4, 5, 6}));
    EXPECT_EQ(back->animations.at("blink").direction, 2);
    // A width of 256 cannot fit the one-byte width field.
    EXPECT_EQ(errorOf([] { SpriteChunk::encode("big", morv::Sprite("big", 256, 1)); }), "Overflow");
    // Encoding MAX_FRAMES + 1 empty frames is refused, naming the sprite.
    const morv::Sprite::Frames frames(RomLimits::MAX_FRAMES + 1, morv::SpriteFrame({}, 0));
    EXPECT_EQ(
        errorOf([&] { SpriteChunk::encode("long", morv::Sprite("long", 0, 0, 0, 0, frames)); }),
        "Too many frames in sprite long (65537, at most 65536)")
        << "a sprite the reader would refuse";
}

} // namespace
