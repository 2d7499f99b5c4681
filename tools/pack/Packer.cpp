/*
 * Turns the manifest's entries, in order, into ROM chunks, refusing any that would take the image
 * past RomLimits::MAX_IMAGE_BYTES. Packer::pack requires the palette to come first and refuses a
 * second chunk with the same kind and name. It hands each entry to one Build, which keeps three
 * things across entries: the running image size, the palette read from the first entry, and the
 * size of each sprite by name. Sprites and tile sets map their pixels through that palette, and a
 * font looks up its glyph sheet among the sprites before it, so manifest order matters. Errors
 * from a chunk come back prefixed with the manifest and the entry's label.
 */
#include "tools/pack/Packer.h"

#include "morv/Error.h"
#include "morv/Sprite.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomLimits.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/Printable.h"
#include "morv/tools/Utf16.h"
#include "tools/pack/FileBytes.h"
#include "tools/pack/Hex.h"
#include "tools/pack/IndexedImage.h"
#include "tools/pack/PaletteFile.h"
#include "tools/pack/PngImage.h"
#include "tools/pack/WavFile.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <set>

namespace romtool {

namespace {

using morv::rom::RomChunk;
using morv::tools::Bytes;

// The bytes are moved into the shared buffer, so a payload is not copied again on its way into a
// chunk.
std::shared_ptr<Bytes> shared(Bytes bytes) {
    return std::make_shared<Bytes>(std::move(bytes));
}

// A source file as errors name it.
std::string shown(const std::filesystem::path& file) {
    return morv::tools::printable(file.string());
}

// Pixel size of a sprite, recorded so that a later font can check its glyph sheet against its cell
// size.
struct Size {
    int width;
    int height;
};

// One Build serves one manifest, and add must be called in manifest order, since later entries
// depend on the palette and sprites recorded by earlier ones.
class Build {
public:
    // The entry's chunk, refused as soon as it is known to take the image
    // past the reader's limit on its size.
    RomChunk add(const ManifestEntry& entry) {
        // The builders below may refuse a chunk before reading or decoding its source; this final
        // check uses the stored size exactly as RomChunk counts it, name included.
        RomChunk built = chunk(entry);
        const int64_t bytes = built.storedSize();
        // An entry with no file gets no file prefix in the message.
        requireRoom(bytes, (entry.file.empty() ? "" : shown(entry.file) + ": ") + "the chunk");
        // The total grows only once the check has passed.
        _imageBytes += bytes;
        return built;
    }

private:
    // Raises "<what> would take the image to <n> bytes, past the <limit> bytes
    // an image may hold" for a chunk of that many bytes in all that would.
    // The limit is on the image once unwrapped, whichever form it is stored in.
    void requireRoom(int64_t bytes, const std::string& what) const {
        // Counted in 64 bits: with 4 bytes already counted and a 100-byte chunk, 104 is compared
        // with the limit.
        const int64_t total = _imageBytes + bytes;
        if (total > morv::rom::RomLimits::MAX_IMAGE_BYTES) {
            throw morv::Error(
                what + " would take the image to " + std::to_string(total) + " bytes, past the " +
                std::to_string(morv::rom::RomLimits::MAX_IMAGE_BYTES) + " bytes an image may hold");
        }
    }
    // The same for the entry's chunk with a payload of that many bytes.
    void requireRoom(const ManifestEntry& entry, int64_t payloadBytes,
                     const std::string& what) const {
        // The payload is turned into a stored size with the entry's name, so the early check
        // matches the one add makes once the chunk is built.
        requireRoom(RomChunk::storedSize(entry.name.size(), static_cast<size_t>(payloadBytes)),
                    shown(entry.file) + ": " + what);
    }

    // DATA and TILEMAP leave the switch and take the file's raw bytes as their payload.
    RomChunk chunk(const ManifestEntry& entry) {
        switch (entry.kind) {
        case ChunkKind::PALETTE:
            return palette(entry);
        case ChunkKind::SPRITE:
            return sprite(entry);
        case ChunkKind::FONT:
            return font(entry);
        case ChunkKind::TILESET:
            return tileset(entry);
        case ChunkKind::AUDIO:
            return audio(entry);
        case ChunkKind::DATA:
        case ChunkKind::TILEMAP:
            break;
        }
        // The file's bytes are the payload: one too large for the image is
        // refused unread when it has a size, and once read when it has none.
        if (const std::optional<int64_t> fileBytes = FileBytes::size(entry.file)) {
            requireData(entry, *fileBytes);
        }
        Bytes bytes = FileBytes::read(entry.file);
        // Checked again on the bytes actually read, which covers a file whose size could not be
        // learned in advance.
        requireData(entry, static_cast<int64_t>(bytes.size()));
        return RomChunk(RomChunk::DATA, entry.name, shared(std::move(bytes)));
    }

    void requireData(const ManifestEntry& entry, int64_t fileBytes) const {
        requireRoom(entry, fileBytes, "its " + std::to_string(fileBytes) + " bytes");
    }

    // pack makes this the first entry, so _palette is set before any sprite or tile set
    // dereferences it.
    RomChunk palette(const ManifestEntry& entry) {
        if (_palette) {
            throw morv::Error("an image has one palette; this is a second one");
        }
        _palette = PaletteFile::read(entry.file);
        // The palette's unsigned 0xRRGGBB values are copied into the signed vector that
        // Palette::rgb8 takes.
        std::vector<int32_t> colours(_palette->colours().begin(), _palette->colours().end());
        return morv::rom::PaletteChunk::encode(entry.name, morv::Palette::rgb8(colours));
    }

    RomChunk sprite(const ManifestEntry& entry) {
        const Bytes file = FileBytes::read(entry.file);
        const PngImage::Size size = PngImage::size(file, entry.file);
        // Checked from the header alone, so an oversized picture is refused before its pixels are
        // decoded.
        if (size.width > 255 || size.height > 255) {
            throw morv::Error(shown(entry.file) + ": " + std::to_string(size.width) + " x " +
                              std::to_string(size.height) +
                              " pixels; a sprite is at most 255 x 255");
        }
        const IndexedImage image =
            IndexedImage::of(PngImage::decode(file, entry.file), *_palette, entry.file);
        // Recorded under the sprite's own name; a font named "title" looks for the sprite
        // "font:title".
        _sprites[entry.name] = {image.width(), image.height()};
        const morv::Sprite sprite(entry.name, image.width(), image.height(), 0, 0,
                                  {morv::SpriteFrame(image.pixels(), entry.duration)});
        return morv::rom::SpriteChunk::encode(entry.name, sprite);
    }

    RomChunk font(const ManifestEntry& entry) {
        // The glyph sheet must be a sprite named "font:" plus the font's name, appearing earlier
        // in the manifest.
        const std::string sheetName = "font:" + entry.name;
        const auto sheet = _sprites.find(sheetName);
        if (sheet == _sprites.end()) {
            throw morv::Error("its glyph sheet, the sprite " +
                              morv::tools::printableQuoted(sheetName) + ", must come before it");
        }
        const Size s = sheet->second;
        // For example, a 128 x 64 sheet with 8 x 8 cells gives 16 x 8 = 128 cells; a 130-pixel
        // width would be refused here.
        if (s.width % entry.cellWidth != 0 || s.height % entry.cellHeight != 0) {
            throw morv::Error(
                "the sheet of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                " pixels is not a whole number of cells of " + std::to_string(entry.cellWidth) +
                " x " + std::to_string(entry.cellHeight));
        }
        const size_t cells = static_cast<size_t>(s.width / entry.cellWidth) *
                             static_cast<size_t>(s.height / entry.cellHeight);
        // Counted in UTF-16 code units, so the limit against cells and the duplicate check both
        // work per unit.
        const std::u16string units = morv::tools::toUtf16(entry.characters);
        if (units.size() > cells) {
            throw morv::Error(std::to_string(units.size()) + " characters for " +
                              std::to_string(cells) + " cells of the sheet");
        }
        std::set<char16_t> seen;
        for (char16_t u : units) {
            if (!seen.insert(u).second) {
                throw morv::Error("the character U+" + Hex::codeUnit(u) + " appears twice");
            }
        }
        // This limit is on the UTF-8 byte length, not on the number of characters.
        if (entry.characters.size() > 0xFFFF) {
            throw morv::Error("the characters take more than 65535 bytes");
        }
        return morv::rom::FontChunk::grid(entry.name, entry.cellWidth, entry.cellHeight,
                                          entry.spacing, entry.characters);
    }

    RomChunk tileset(const ManifestEntry& entry) {
        const Bytes file = FileBytes::read(entry.file);
        // The pixels go into the image one for one: a picture too large for
        // it, or not cut into whole tiles, is refused before it is decoded.
        const PngImage::Size size = PngImage::size(file, entry.file);
        // Width times height, computed in 64 bits, gives one index byte per pixel.
        const auto pixels = static_cast<int64_t>(size.width) * size.height;
        // For example, a 256 x 128 picture asks for 32768 + 6 bytes of payload, checked before the
        // tile cut and the decode.
        requireRoom(entry, TILESET_HEADER_BYTES + pixels,
                    "its " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                        " pixels");
        if (size.width % entry.tileWidth != 0 || size.height % entry.tileHeight != 0) {
            throw morv::Error(
                shown(entry.file) + ": " + std::to_string(size.width) + " x " +
                std::to_string(size.height) + " pixels is not a whole number of tiles of " +
                std::to_string(entry.tileWidth) + " x " + std::to_string(entry.tileHeight));
        }
        const IndexedImage image =
            IndexedImage::of(PngImage::decode(file, entry.file), *_palette, entry.file);
        // Tiles are taken row by row, left to right, each stored whole. For example, 32 x 16
        // pixels with 16 x 16 tiles gives tile 0 at x 0 and tile 1 at x 16.
        const int columns = image.width() / entry.tileWidth;
        const int rows = image.height() / entry.tileHeight;
        std::vector<uint8_t> tiles;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::vector<uint8_t> tile =
                    image.region(column * entry.tileWidth, row * entry.tileHeight, entry.tileWidth,
                                 entry.tileHeight);
                tiles.insert(tiles.end(), tile.begin(), tile.end());
            }
        }
        const morv::Tileset tileset(entry.tileWidth, entry.tileHeight, shared(std::move(tiles)));
        return morv::rom::TilesetChunk::encode(entry.name, tileset);
    }

    RomChunk audio(const ManifestEntry& entry) {
        // The samples go into the image one for one; a file with room for
        // more than the image can hold is refused unread.
        if (const std::optional<int64_t> fileBytes = FileBytes::size(entry.file)) {
            // An upper estimate: everything past the smallest WAV header is counted as samples,
            // floored at zero, plus the chunk's own header.
            requireRoom(entry,
                        AUDIO_HEADER_BYTES +
                            std::max<int64_t>(0, *fileBytes - WavFile::MIN_HEADER_BYTES),
                        "the samples its " + std::to_string(*fileBytes) + " bytes can hold");
        }
        // Once the file is read, add checks the exact stored size.
        const WavFile wav = WavFile::read(entry.file);
        const morv::audio::AudioData data(wav.channels(), wav.rate(), wav.bitsPerSample(),
                                          shared(wav.samples()));
        return morv::rom::AudioChunk::encode(entry.name, data);
    }

    // Tile width and height, tile count.
    static constexpr int64_t TILESET_HEADER_BYTES = 6;
    // Channels, rate, sample width, byte count.
    static constexpr int64_t AUDIO_HEADER_BYTES = 10;

    // Starts at 4 because the magic is part of the image that the limit counts.
    int64_t _imageBytes = 4; // the magic
    // Empty until the palette entry is read; its presence refuses a second palette.
    std::optional<PaletteFile> _palette;
    std::map<std::string, Size> _sprites;
};

} // namespace

// The set is keyed on both kind and name, so two chunks of different kinds may share a name.
std::vector<RomChunk> Packer::pack(const Manifest& manifest) {
    const std::string where =
        manifest.file.empty() ? "" : morv::tools::printable(manifest.file.string()) + ": ";
    if (manifest.chunks.empty() || manifest.chunks.front().kind != ChunkKind::PALETTE) {
        throw morv::Error(where + "the manifest's first chunk must be the palette");
    }
    Build build;
    std::set<std::pair<ChunkKind, std::string>> names;
    std::vector<RomChunk> chunks;
    for (const ManifestEntry& entry : manifest.chunks) {
        if (!names.insert({entry.kind, entry.name}).second) {
            throw morv::Error(where + entry.label() + ": a second chunk of that kind and name");
        }
        try {
            // Any error from a chunk is thrown again with the manifest and entry label in front.
            // Running out of memory becomes an error of the same form rather than escaping as
            // bad_alloc.
            chunks.push_back(build.add(entry));
        } catch (const morv::Error& e) {
            throw morv::Error(where + entry.label() + ": " + e.what());
        } catch (const std::bad_alloc&) {
            // A picture or sound within every limit that this process has no room for.
            throw morv::Error(where + entry.label() + ": " +
                              (entry.file.empty() ? "" : shown(entry.file) + ": ") +
                              "out of memory");
        }
    }
    return chunks;
}

} // namespace romtool
