/*
 * Builds the whole description of a Rom as one ordered JSON tree, then dumps it into a single
 * string. The palette becomes hex colour strings, and each asset kind becomes a list in its map's
 * iteration order. Null entries are skipped for every kind except data. Tile maps name their tile
 * set by searching the Rom's tile sets for the same pointer. describeRom assembles the parts and
 * dumpJson turns the tree into text.
 */
#pragma once

// The description `romtool info` printed before it was streamed, kept as it
// was: the whole document built as nlohmann JSON, then dumped into one
// string. Tests hold the streamed writer (tools/romtool/RomJson.h) to it byte
// for byte, on images small enough to describe twice.

#include "morv/Font.h"
#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace test::romjson {

using json = nlohmann::ordered_json;

inline std::string hexColor(int32_t rgb) {
    char text[8];
    // Only the low 24 bits are printed, so 0x12FF8000 becomes "#FF8000". The 8-byte buffer holds
    // the '#', six digits and the terminator.
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

inline json describePalette(const morv::Palette& palette) {
    json colors = json::array();
    for (const morv::Color32& c : palette.colors) {
        // Each colour's hash field is taken as its packed RGB value.
        colors.push_back(hexColor(c.hash));
    }
    return colors;
}

inline json describeSprites(const morv::SpriteMap& sprites) {
    json list = json::array();
    for (const auto& [name, sprite] : sprites) {
        if (!sprite) {
            continue;
        }
        json animations = json::array();
        // Only the animation names are listed, in the map's order; their ranges are left out.
        for (const auto& [animation, range] : sprite->animations) {
            animations.push_back(animation);
        }
        list.push_back({{"name", name},
                        {"width", sprite->width()},
                        {"height", sprite->height()},
                        {"frames", sprite->frames().size()},
                        {"animations", animations}});
    }
    return list;
}

// The tile set is named by the Rom entry that holds it; null when the map
// has none, or one the Rom does not hold.
inline json tilesetName(const morv::Rom& rom, const std::shared_ptr<morv::Tileset>& tileset) {
    // Sets are compared by pointer, not by content. When one set sits under two names, the first
    // key in map order wins, so names "b" and "a" give "a".
    for (const auto& [name, candidate] : *rom.tilesets) {
        // A null tileset matches nothing and falls through to null, even when the Rom holds null
        // entries.
        if (tileset && candidate == tileset) {
            return name;
        }
    }
    return nullptr;
}

inline json describeTilemaps(const morv::Rom& rom) {
    json list = json::array();
    for (const auto& [name, map] : *rom.tilemaps) {
        if (!map) {
            continue;
        }
        list.push_back({{"name", name},
                        {"tileset", tilesetName(rom, map->tileset)},
                        {"hTiles", map->hTiles()},
                        {"vTiles", map->vTiles()}});
    }
    return list;
}

inline json describeFonts(const morv::FontMap& fonts) {
    json list = json::array();
    for (const auto& [name, font] : fonts) {
        if (!font) {
            continue;
        }
        list.push_back({{"name", name},
                        {"lineHeight", font->lineHeight},
                        {"glyphs", font->characters.size()}});
    }
    return list;
}

inline json describeTilesets(const morv::TilesetMap& tilesets) {
    json list = json::array();
    for (const auto& [name, tileset] : tilesets) {
        if (!tileset) {
            continue;
        }
        list.push_back({{"name", name},
                        {"tileWidth", tileset->tileWidth()},
                        {"tileHeight", tileset->tileHeight()},
                        {"count", tileset->numTiles()}});
    }
    return list;
}

inline json describeData(const morv::DataMap& data) {
    json list = json::array();
    for (const auto& [name, bytes] : data) {
        // Unlike the other kinds, a null data entry is still listed, with 0 bytes.
        list.push_back({{"name", name}, {"bytes", bytes ? bytes->size() : 0}});
    }
    return list;
}

inline json describeAudio(const morv::AudioMap& audio) {
    json list = json::array();
    for (const auto& [name, sound] : audio) {
        if (!sound) {
            continue;
        }
        list.push_back({{"name", name},
                        {"channels", sound->channels()},
                        {"rate", sound->rate()},
                        {"bitsPerSample", sound->bps()},
                        {"frames", sound->length()}});
    }
    return list;
}

inline json describeRom(const morv::Rom& rom) {
    // ordered_json keeps insertion order, so the assignments below fix the order of the top-level
    // keys.
    json out = json::object();
    out["palette"] = describePalette(rom.palette);
    out["sprites"] = describeSprites(*rom.sprites);
    out["tilesets"] = describeTilesets(*rom.tilesets);
    out["tilemaps"] = describeTilemaps(rom);
    out["fonts"] = describeFonts(*rom.fonts);
    out["data"] = describeData(*rom.data);
    out["audio"] = describeAudio(*rom.audio);
    return out;
}

inline std::string dumpJson(const json& json) {
    // Indent 2, with non-ASCII text left as UTF-8 rather than escaped. Invalid UTF-8 is replaced
    // with U+FFFD instead of throwing. No newline follows the closing brace.
    return json.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace test::romjson
