/*
 * Decodes and encodes the sprite payload. getSprite checks that the payload holds the frames, that
 * their count is within the limit and that they fit the budget, all before building them; it then
 * reads the animations one by one. encode checks every count and length against its field before
 * writing, so a failing sprite produces no chunk.
 */
#include "morv/rom/SpriteChunk.h"

#include "morv/Sprite.h"

#include <string>

namespace morv::rom {

namespace {

// A frame's place in the list and its pixel block's allocation.
static_assert(sizeof(SpriteFrame) + 16 <= RomLimits::FRAME_BYTES);
// A node of the map with its key, and the record (the name twice is charged apart).
static_assert(3 * sizeof(void*) + 8 + sizeof(std::string) + sizeof(SpriteAnimation) + 16 <=
              RomLimits::ANIMATION_BYTES);

} // namespace

std::shared_ptr<Sprite> SpriteChunk::getSprite(AssetBudget& budget) const {
    tools::ByteReader input(*data, PAYLOAD);
    const int32_t width = input.readByte("the width");
    const int32_t height = input.readByte("the height");
    const int32_t frameCount = input.readInt32("the frame count");
    // Both factors are at most 255, so one frame is at most 65025 pixels; the product is kept in
    // 64 bits.
    const int64_t frameSize = int64_t{width} * height;
    Sprite::Frames frames;
    // A count of 0 or less skips the frame block entirely, and the animations follow directly
    // after the count.
    if (frameCount > 0) {
        // For example, 2 frames of 8 x 8 need 2 * (4 + 64) = 136 bytes. The check runs before the
        // count limit, so a truncated payload reports end of input even for a huge count.
        input.require(frameCount * (4 + frameSize), "the frames");
        requireWithin(frameCount, RomLimits::MAX_FRAMES, "Too many frames");
        // Each frame is charged FRAME_BYTES plus its pixels before reserve allocates anything.
        budget.charge(frameCount, RomLimits::FRAME_BYTES + frameSize);
        frames.reserve(static_cast<size_t>(frameCount));
        for (int32_t f = 0; f < frameCount; ++f) {
            const int32_t duration = input.readInt32();
            frames.emplace_back(input.readBytes(frameSize), duration);
        }
    }
    Sprite::Animations animations;
    const int32_t animCount = input.readUInt16("the animation count");
    for (int32_t a = 0; a < animCount; ++a) {
        const int32_t nameBytes = input.readUInt16("an animation name's length");
        input.require(nameBytes, "an animation name");
        // The name is charged twice, once as the map key and once inside the record, before the
        // string is read.
        budget.charge(RomLimits::ANIMATION_BYTES + 2 * int64_t{nameBytes});
        std::string animName = input.readString(nameBytes);
        const int32_t from = input.readInt32("an animation's first frame");
        const int32_t to = input.readInt32("an animation's last frame");
        const int32_t direction = input.readInt8("an animation's direction");
        // With duplicate names, the later animation replaces the earlier one.
        animations.insert_or_assign(animName, SpriteAnimation{animName, from, to, direction});
    }
    return std::make_shared<Sprite>(name, width, height, 0, 0, std::move(frames),
                                    std::move(animations));
}

SpriteChunk SpriteChunk::encode(std::string name, const Sprite& sprite) {
    const std::string chunk = "sprite " + name;
    // All the checks run before the writer is created, so the static casts below cannot truncate a
    // count.
    requireAtMost(sprite.frames().size(), RomLimits::MAX_FRAMES, "Too many frames", chunk);
    requireAtMost(sprite.animations.size(), 0xFFFF, "Too many animations", chunk);
    for (const auto& [animName, animation] : sprite.animations) {
        requireAtMost(animName.size(), 0xFFFF, "Animation name too long", chunk, " bytes");
    }
    tools::ByteWriter output;
    output.writeByte(sprite.width());
    output.writeByte(sprite.height());
    output.writeInt32(static_cast<int32_t>(sprite.frames().size()));
    for (const SpriteFrame& frame : sprite.frames()) {
        output.writeInt32(frame.duration);
        output.writeBytes(frame.data);
    }
    output.writeUInt16(static_cast<int32_t>(sprite.animations.size()));
    for (const auto& [animName, animation] : sprite.animations) {
        output.writeUInt16(static_cast<int32_t>(animName.size()));
        output.writeString(animName);
        output.writeInt32(animation.from);
        output.writeInt32(animation.to);
        // The direction goes out as s8, matching the readInt8 on the decode side.
        output.writeInt8(animation.direction);
    }
    return SpriteChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
