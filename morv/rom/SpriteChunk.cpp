#include "morv/rom/SpriteChunk.h"

#include "morv/Sprite.h"

#include <limits>
#include <string>

namespace morv::rom {

std::shared_ptr<Sprite> SpriteChunk::getSprite() const {
    tools::ByteReader input(*data);
    const int32_t width = input.readByte();
    const int32_t height = input.readByte();
    const int32_t frameCount = input.readInt32();
    const int64_t frameSize = int64_t{width} * height;
    Sprite::Frames frames;
    if (frameCount > 0) {
        input.require(frameCount * (4 + frameSize));
        frames.reserve(static_cast<size_t>(frameCount));
        for (int32_t f = 0; f < frameCount; ++f) {
            const int32_t duration = input.readInt32();
            frames.emplace_back(input.readBytes(frameSize), duration);
        }
    }
    Sprite::Animations animations;
    const int32_t animCount = input.readUInt16();
    for (int32_t a = 0; a < animCount; ++a) {
        std::string animName = input.readString(input.readUInt16());
        const int32_t from = input.readInt32();
        const int32_t to = input.readInt32();
        const int32_t direction = input.readInt8();
        animations.insert_or_assign(animName, SpriteAnimation{animName, from, to, direction});
    }
    return std::make_shared<Sprite>(name, width, height, 0, 0, std::move(frames),
                                    std::move(animations));
}

SpriteChunk SpriteChunk::encode(std::string name, const Sprite& sprite) {
    const std::string chunk = "sprite " + name;
    requireAtMost(sprite.frames().size(), std::numeric_limits<int32_t>::max(), "Too many frames",
                  chunk);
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
        output.writeInt8(animation.direction);
    }
    return SpriteChunk(std::move(name), std::make_shared<tools::Bytes>(output.take()));
}

} // namespace morv::rom
