#pragma once

// Rom: the loaded cartridge, one palette and six name-keyed maps of assets.
// It only holds them: each map is a shared object, so a caller that handed
// maps to the reader sees the very same maps in the Rom, and may add to them.
// Maps are ordered by name, so iterating one always yields the same order.

#include "morv/Palette.h"
#include "morv/tools/ByteReader.h"

#include <map>
#include <memory>
#include <string>

namespace morv {

class Font;
class Sprite;
class Tilemap;
class Tileset;

namespace audio {
class AudioData;
}

template <typename T>
using AssetMap = std::map<std::string, std::shared_ptr<T>>;

using AudioMap = AssetMap<audio::AudioData>;
using DataMap = AssetMap<tools::Bytes>;
using FontMap = AssetMap<Font>;
using SpriteMap = AssetMap<Sprite>;
using TilemapMap = AssetMap<Tilemap>;
using TilesetMap = AssetMap<Tileset>;

// The maps a Rom is built from; a null field stands for a new empty map.
struct RomContent {
    std::shared_ptr<AudioMap> audio;
    std::shared_ptr<DataMap> data;
    std::shared_ptr<FontMap> fonts;
    std::shared_ptr<SpriteMap> sprites;
    std::shared_ptr<TilemapMap> tilemaps;
    std::shared_ptr<TilesetMap> tilesets;
};

class Rom {
public:
    Rom(Palette palette, const RomContent& content);

    Palette palette;
    // Never null.
    const std::shared_ptr<AudioMap> audio;
    const std::shared_ptr<DataMap> data;
    const std::shared_ptr<FontMap> fonts;
    const std::shared_ptr<SpriteMap> sprites;
    const std::shared_ptr<TilemapMap> tilemaps;
    const std::shared_ptr<TilesetMap> tilesets;
};

// The given map, or a new empty one for null.
template <typename Map>
std::shared_ptr<Map> orEmpty(const std::shared_ptr<Map>& map) {
    return map ? map : std::make_shared<Map>();
}

} // namespace morv
