/*
 * Turns a cartridge image into a Rom. The bytes are inflated or size-checked, then the magic is
 * checked and the first chunk is confirmed to be a palette. Chunks are then read one at a time
 * with RomChunk::read: the first is decoded as the palette, and store routes each later chunk to
 * its decoder and map. All decoding is charged to one AssetBudget and goes into copies of the
 * caller's maps, and any Error is rethrown prefixed with placeOf's description of the failing
 * chunk. Only after the last chunk is the Rom built and the copies swapped into the caller's maps.
 */
#include "morv/rom/RomFlash.h"

#include "morv/Error.h"
#include "morv/rom/AssetBudget.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/DataChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilemapChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/ByteReader.h"
#include "morv/tools/Printable.h"
#include "morv/tools/Zlib.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace morv::rom {

namespace {

// The buffer holds two hex digits and the terminator; only the low byte is shown, so 3 gives "03"
// and 255 gives "FF".
std::string hexByte(int32_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

// Kinds 0 to 6 map to their names by index; any other value, such as 9, gives "kind 9".
std::string kindName(int32_t kind) {
    static constexpr const char* NAMES[] = {"palette", "tileset", "tilemap", "sprite",
                                            "font",    "data",    "audio"};
    return kind >= 0 && kind < static_cast<int32_t>(std::size(NAMES))
               ? NAMES[kind]
               : "kind " + std::to_string(kind);
}

// How errors name the chunk whose header starts at `at`: "chunk 3 (sprite
// "hero")" by its place, its kind and its name, as far as the image holds
// them.
std::string placeOf(std::span<const uint8_t> image, int64_t at, int64_t index) {
    // The loop only calls this with at below the image length, so header[0], the kind byte, always
    // exists.
    const auto header = image.subspan(static_cast<size_t>(at));
    // Built by appending: GCC 12 warns falsely on "literal" + std::string.
    std::string place = "chunk ";
    place += std::to_string(index);
    place += " (";
    place += kindName(header[0]);
    // The name is added only when its length byte and every byte it claims lie inside the image. A
    // truncated header gives just "chunk 3 (sprite)".
    if (header.size() >= 2 && header.size() - 2 >= header[1]) {
        place += ' ';
        place += morv::tools::printableQuoted(
            {reinterpret_cast<const char*>(header.data() + 2), header[1]});
    }
    place += ')';
    return place;
}

// A font takes its glyph sheet from the sprites read so far. A font of an
// unknown type yields nothing and is skipped, so fonts never holds null.
void storeFont(const FontChunk& chunk, const SpriteMap& sprites, FontMap& fonts,
               AssetBudget& budget) {
    const auto sheet = sprites.find(FontChunk::SHEET_PREFIX + chunk.name);
    // The sheet is the sprite named SHEET_PREFIX plus the font's name, found among the sprites
    // read so far or the caller's; null is passed when there is none.
    auto font = chunk.getFont(sheet != sprites.end() ? sheet->second : nullptr, budget);
    if (font) {
        fonts[chunk.name] = std::move(font);
    }
}

// Decodes a chunk after the first into content; a second palette is read
// over and dropped.
void store(const RomChunk& chunk, const RomContent& content, AssetBudget& budget) {
    // Each decoder's result replaces any existing entry of the same name, so a later chunk
    // overrides an earlier one or a caller's asset.
    switch (chunk.chunkType) {
    case RomChunk::TILESET:
        (*content.tilesets)[chunk.name] =
            static_cast<const TilesetChunk&>(chunk).getTileset(budget);
        break;
    case RomChunk::TILEMAP:
        (*content.tilemaps)[chunk.name] =
            static_cast<const TilemapChunk&>(chunk).getTilemap(*content.tilesets, budget);
        break;
    case RomChunk::SPRITE:
        (*content.sprites)[chunk.name] = static_cast<const SpriteChunk&>(chunk).getSprite(budget);
        break;
    case RomChunk::FONT:
        storeFont(static_cast<const FontChunk&>(chunk), *content.sprites, *content.fonts, budget);
        break;
    case RomChunk::DATA:
        // A data payload is charged by its byte size before getBytes builds the copy.
        budget.charge(static_cast<int64_t>(chunk.data->size()));
        (*content.data)[chunk.name] = static_cast<const DataChunk&>(chunk).getBytes();
        break;
    case RomChunk::AUDIO:
        (*content.audio)[chunk.name] = static_cast<const AudioChunk&>(chunk).getAudio(budget);
        break;
    // This also covers a second palette chunk, which reaches store and is dropped here.
    default:
        break;
    }
}

// A null map gives a fresh empty one, so content never holds a null map.
template <typename Map>
std::shared_ptr<Map> copyOf(const std::shared_ptr<Map>& map) {
    return map ? std::make_shared<Map>(*map) : std::make_shared<Map>();
}

} // namespace

void RomFlash::requireImageSize(int64_t bytes, bool compressed) {
    // Only images above MAX_IMAGE_BYTES raise; the compressed form takes its message from the
    // inflater's wording.
    if (bytes <= RomLimits::MAX_IMAGE_BYTES) {
        return;
    }
    const auto most = static_cast<size_t>(RomLimits::MAX_IMAGE_BYTES);
    throw Error(compressed ? tools::Zlib::exceeds(most)
                           : "Image exceeds " + std::to_string(most) + " bytes");
}

std::shared_ptr<Rom> RomFlash::fromBytes(std::span<const uint8_t> bytes, bool compressed,
                                         const RomContent& maps) {
    tools::Bytes inflated;
    if (compressed) {
        // The inflater is given the limit itself, so a bare image is the only one checked by
        // requireImageSize.
        inflated = tools::Zlib::inflate(bytes, static_cast<size_t>(RomLimits::MAX_IMAGE_BYTES));
        // From here bytes views inflated, which stays alive until the function returns, so the
        // reader and placeOf both see the unwrapped image.
        bytes = inflated;
    } else {
        requireImageSize(static_cast<int64_t>(bytes.size()), false);
    }
    tools::ByteReader input(bytes, "the image");
    if (input.readInt32("the magic number") != MAGIC_NUMBER) {
        throw Error("Invalid magic number");
    }
    // Decoded into copies of the caller's maps (later chunks find the
    // caller's assets there too), handed over once the whole image is read.
    RomContent content{copyOf(maps.audio),   copyOf(maps.data),     copyOf(maps.fonts),
                       copyOf(maps.sprites), copyOf(maps.tilemaps), copyOf(maps.tilesets)};

    // The kind is checked before any chunk is parsed, so an image whose first chunk is not a
    // palette fails without decoding anything.
    const int32_t first = input.readByte("the first chunk's kind");
    if (first != RomChunk::PALETTE) {
        throw Error("First chunk in the ROM must be Palette (0x00). Got: 0x" + hexByte(first));
    }
    // Stepping back one byte lets RomChunk::read see the kind byte again, so the first chunk is
    // read like every other.
    input.setPosition(input.position() - 1);

    std::optional<Palette> palette;
    AssetBudget budget;
    // Each pass consumes exactly one whole chunk. index counts every chunk, unknown kinds
    // included, so error places match the order in the image.
    for (int64_t index = 0; input.position() < input.length(); ++index) {
        const int64_t at = input.position();
        try {
            const std::unique_ptr<RomChunk> chunk = RomChunk::read(input);
            // Chunks of unknown kind are still counted, with no name bytes.
            budget.addChunk(chunk ? chunk->name.size() : 0);
            if (index == 0) {
                // The cast holds because the kind byte at this position was checked to be PALETTE
                // above.
                palette = static_cast<const PaletteChunk&>(*chunk).getPalette(budget);
            } else if (chunk) {
                store(*chunk, content, budget);
            }
        } catch (const Error& e) {
            // at is the offset of the chunk's header, recorded before reading, so the prefix names
            // the chunk even when its header is what failed.
            throw Error(placeOf(bytes, at, index) + ": " + e.what());
        }
    }
    // held refers to the caller's own maps, created where absent, so the Rom built next shares
    // them with the caller.
    const RomContent held{orEmpty(maps.audio),   orEmpty(maps.data),     orEmpty(maps.fonts),
                          orEmpty(maps.sprites), orEmpty(maps.tilemaps), orEmpty(maps.tilesets)};
    // The Rom is built before the swaps, so a failure here still leaves the caller's maps
    // untouched.
    auto rom = std::make_shared<Rom>(std::move(*palette), held);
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
    // An absent palette becomes Palette::createDefault().
    return std::make_shared<Rom>(palette ? std::move(*palette) : Palette::createDefault(), content);
}

std::shared_ptr<Rom> RomFlash::empty(std::optional<Palette> palette) {
    return create(std::move(palette), RomContent{});
}

} // namespace morv::rom
