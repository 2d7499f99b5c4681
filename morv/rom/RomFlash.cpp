#include "morv/rom/RomFlash.h"

#include "morv/Error.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/DataChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilemapChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/ByteReader.h"
#include "morv/tools/Zlib.h"

#include <cstdio>
#include <string>

namespace morv::rom {

namespace {

std::string hexByte(int32_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

// A font takes its glyph sheet from the sprites read so far. A font of an
// unknown type yields nothing and is skipped, so fonts never holds null.
void storeFont(const FontChunk& chunk, const SpriteMap& sprites, FontMap& fonts) {
    const auto sheet = sprites.find(FontChunk::SHEET_PREFIX + chunk.name);
    auto font = chunk.getFont(sheet != sprites.end() ? sheet->second : nullptr);
    if (font) {
        fonts[chunk.name] = std::move(font);
    }
}

template <typename Map>
std::shared_ptr<Map> copyOf(const std::shared_ptr<Map>& map) {
    return map ? std::make_shared<Map>(*map) : std::make_shared<Map>();
}

} // namespace

std::shared_ptr<Rom> RomFlash::fromBytes(std::span<const uint8_t> bytes, bool compressed,
                                         const RomContent& maps) {
    tools::Bytes inflated;
    if (compressed) {
        inflated = tools::Zlib::inflate(bytes, MAX_IMAGE_SIZE);
        bytes = inflated;
    }
    tools::ByteReader input(bytes);
    if (input.readInt32() != MAGIC_NUMBER) {
        throw Error("Invalid magic number");
    }
    // Decoded into copies of the caller's maps (later chunks find the
    // caller's assets there too), handed over once the whole image is read.
    RomContent content{copyOf(maps.audio),   copyOf(maps.data),     copyOf(maps.fonts),
                       copyOf(maps.sprites), copyOf(maps.tilemaps), copyOf(maps.tilesets)};

    const int32_t first = input.readByte();
    if (first != RomChunk::PALETTE) {
        throw Error("First chunk in the ROM must be Palette (0x00). Got: 0x" + hexByte(first));
    }
    input.setPosition(input.position() - 1);
    Palette palette = static_cast<PaletteChunk&>(*RomChunk::read(input)).getPalette();

    while (input.position() < input.length()) {
        std::unique_ptr<RomChunk> chunk = RomChunk::read(input);
        if (!chunk) {
            continue; // a kind above 6: nothing this reader knows how to build
        }
        switch (chunk->chunkType) {
        case RomChunk::TILESET:
            (*content.tilesets)[chunk->name] = static_cast<TilesetChunk&>(*chunk).getTileset();
            break;
        case RomChunk::TILEMAP:
            (*content.tilemaps)[chunk->name] =
                static_cast<TilemapChunk&>(*chunk).getTilemap(*content.tilesets);
            break;
        case RomChunk::SPRITE:
            (*content.sprites)[chunk->name] = static_cast<SpriteChunk&>(*chunk).getSprite();
            break;
        case RomChunk::FONT:
            storeFont(static_cast<FontChunk&>(*chunk), *content.sprites, *content.fonts);
            break;
        case RomChunk::DATA:
            (*content.data)[chunk->name] = static_cast<DataChunk&>(*chunk).getBytes();
            break;
        case RomChunk::AUDIO:
            (*content.audio)[chunk->name] = static_cast<AudioChunk&>(*chunk).getAudio();
            break;
        default: // a second palette is read over and dropped
            break;
        }
    }
    const RomContent held{orEmpty(maps.audio),   orEmpty(maps.data),     orEmpty(maps.fonts),
                          orEmpty(maps.sprites), orEmpty(maps.tilemaps), orEmpty(maps.tilesets)};
    auto rom = std::make_shared<Rom>(std::move(palette), held);
    // Nothing below can fail.
    held.audio->swap(*content.audio);
    held.data->swap(*content.data);
    held.fonts->swap(*content.fonts);
    held.sprites->swap(*content.sprites);
    held.tilemaps->swap(*content.tilemaps);
    held.tilesets->swap(*content.tilesets);
    return rom;
}

std::shared_ptr<Rom> RomFlash::create(std::optional<Palette> palette, const RomContent& content) {
    return std::make_shared<Rom>(palette ? std::move(*palette) : Palette::createDefault(), content);
}

std::shared_ptr<Rom> RomFlash::empty(std::optional<Palette> palette) {
    return create(std::move(palette), RomContent{});
}

} // namespace morv::rom
