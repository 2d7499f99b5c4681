#include "tools/pack/Packer.h"

#include "morv/Error.h"
#include "morv/Sprite.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/Utf16.h"
#include "tools/pack/FileBytes.h"
#include "tools/pack/Hex.h"
#include "tools/pack/IndexedImage.h"
#include "tools/pack/PaletteFile.h"
#include "tools/pack/WavFile.h"

#include <map>
#include <optional>
#include <set>

namespace romtool {

namespace {

using morv::rom::RomChunk;
using morv::tools::Bytes;

std::shared_ptr<Bytes> shared(Bytes bytes) {
    return std::make_shared<Bytes>(std::move(bytes));
}

struct Size {
    int width;
    int height;
};

class Build {
public:
    RomChunk chunk(const ChunkSpec& spec) {
        switch (spec.kind) {
        case ChunkKind::PALETTE:
            return palette(spec);
        case ChunkKind::SPRITE:
            return sprite(spec);
        case ChunkKind::FONT:
            return font(spec);
        case ChunkKind::TILESET:
            return tileset(spec);
        case ChunkKind::AUDIO:
            return audio(spec);
        case ChunkKind::DATA:
        case ChunkKind::TILEMAP:
            break;
        }
        return RomChunk(RomChunk::DATA, spec.name, shared(FileBytes::read(spec.file)));
    }

private:
    RomChunk palette(const ChunkSpec& spec) {
        if (_palette) {
            throw morv::Error("an image has one palette; this is a second one");
        }
        _palette = PaletteFile::read(spec.file);
        std::vector<int32_t> colours(_palette->colours().begin(), _palette->colours().end());
        return morv::rom::PaletteChunk::encode(spec.name, morv::Palette::rgb8(colours));
    }

    RomChunk sprite(const ChunkSpec& spec) {
        const IndexedImage image = IndexedImage::read(spec.file, *_palette);
        if (image.width() > 255 || image.height() > 255) {
            throw morv::Error(spec.file.string() + ": " + std::to_string(image.width()) + " x " +
                              std::to_string(image.height()) +
                              " pixels; a sprite is at most 255 x 255");
        }
        _sprites[spec.name] = {image.width(), image.height()};
        const morv::Sprite sprite(spec.name, image.width(), image.height(), 0, 0,
                                  {morv::SpriteFrame(image.pixels(), spec.duration)});
        return morv::rom::SpriteChunk::encode(spec.name, sprite);
    }

    RomChunk font(const ChunkSpec& spec) {
        const std::string sheetName = "font:" + spec.name;
        const auto sheet = _sprites.find(sheetName);
        if (sheet == _sprites.end()) {
            throw morv::Error("its glyph sheet, the sprite \"" + sheetName +
                              "\", must come before it");
        }
        const Size s = sheet->second;
        if (s.width % spec.cellWidth != 0 || s.height % spec.cellHeight != 0) {
            throw morv::Error(
                "the sheet of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                " pixels is not a whole number of cells of " + std::to_string(spec.cellWidth) +
                " x " + std::to_string(spec.cellHeight));
        }
        const size_t cells = static_cast<size_t>(s.width / spec.cellWidth) *
                             static_cast<size_t>(s.height / spec.cellHeight);
        const std::u16string units = morv::tools::toUtf16(spec.characters);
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
        if (spec.characters.size() > 0xFFFF) {
            throw morv::Error("the characters take more than 65535 bytes");
        }
        return morv::rom::FontChunk::grid(spec.name, spec.cellWidth, spec.cellHeight, spec.spacing,
                                          spec.characters);
    }

    RomChunk tileset(const ChunkSpec& spec) {
        const IndexedImage image = IndexedImage::read(spec.file, *_palette);
        if (image.width() % spec.tileWidth != 0 || image.height() % spec.tileHeight != 0) {
            throw morv::Error(
                spec.file.string() + ": " + std::to_string(image.width()) + " x " +
                std::to_string(image.height()) + " pixels is not a whole number of tiles of " +
                std::to_string(spec.tileWidth) + " x " + std::to_string(spec.tileHeight));
        }
        const int columns = image.width() / spec.tileWidth;
        const int rows = image.height() / spec.tileHeight;
        std::vector<uint8_t> tiles;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::vector<uint8_t> tile =
                    image.region(column * spec.tileWidth, row * spec.tileHeight, spec.tileWidth,
                                 spec.tileHeight);
                tiles.insert(tiles.end(), tile.begin(), tile.end());
            }
        }
        const morv::Tileset tileset(spec.tileWidth, spec.tileHeight, shared(std::move(tiles)));
        return morv::rom::TilesetChunk::encode(spec.name, tileset);
    }

    RomChunk audio(const ChunkSpec& spec) {
        const WavFile wav = WavFile::read(spec.file);
        const morv::audio::AudioData data(wav.channels(), wav.rate(), wav.bitsPerSample(),
                                          shared(wav.samples()));
        return morv::rom::AudioChunk::encode(spec.name, data);
    }

    std::optional<PaletteFile> _palette;
    std::map<std::string, Size> _sprites;
};

} // namespace

std::vector<RomChunk> Packer::pack(const Manifest& manifest) {
    if (manifest.chunks.empty() || manifest.chunks.front().kind != ChunkKind::PALETTE) {
        throw morv::Error("the manifest's first chunk must be the palette");
    }
    Build build;
    std::set<std::pair<ChunkKind, std::string>> names;
    std::vector<RomChunk> chunks;
    for (const ChunkSpec& spec : manifest.chunks) {
        if (!names.insert({spec.kind, spec.name}).second) {
            throw morv::Error(spec.label() + ": a second chunk of that kind and name");
        }
        try {
            chunks.push_back(build.chunk(spec));
        } catch (const morv::Error& e) {
            throw morv::Error(spec.label() + ": " + e.what());
        }
    }
    return chunks;
}

} // namespace romtool
