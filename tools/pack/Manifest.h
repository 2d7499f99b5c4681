#pragma once

// The cartridge manifest (cartridge.json): every chunk of the image in image
// order, each with its kind, its name and what the image needs beside the
// source file. File paths are relative to the manifest's folder.
//
//   {"chunks": [
//     {"kind": "palette", "name": "palette", "file": "palette.gpl"},
//     {"kind": "sprite", "name": "splash", "file": "sprites/splash.png"},
//     {"kind": "sprite", "name": "font:num", "file": "fonts/num.png"},
//     {"kind": "font", "name": "num", "cellWidth": 4, "cellHeight": 6, "spacing": 0,
//      "characters": [" .0123456789v"]},
//     {"kind": "tileset", "name": "tiles", "file": "tiles.png", "tileWidth": 8, "tileHeight": 8},
//     {"kind": "data", "name": "tiles.tsj", "file": "tiles.tsj"},
//     {"kind": "audio", "name": "coin", "file": "sounds/coin.wav"}]}
//
// A sprite may give "duration", its frame's time in milliseconds (default 100).
// A font's "characters" is a text or a list of texts (one per sheet row) that
// are joined. Keys that a kind does not know are errors, so a typo is caught,
// and so is a key given twice in one object (JSON would keep the last one)
// and a path holding a NUL byte (the system would read it only up to there).
// Errors name the manifest and the chunk, with the names, kinds, keys and
// paths written in it escaped (morv/tools/Printable.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace romtool {

enum class ChunkKind : uint8_t {
    PALETTE = 0,
    TILESET = 1,
    TILEMAP = 2,
    SPRITE = 3,
    FONT = 4,
    DATA = 5,
    AUDIO = 6,
};

// One entry of the manifest's "chunks": the chunk to build and what from.
struct ManifestEntry {
    ChunkKind kind = ChunkKind::DATA;
    std::string name;
    std::filesystem::path file; // resolved against the manifest's folder; empty for fonts
    int32_t duration = 100;     // sprite
    int tileWidth = 0;          // tileset
    int tileHeight = 0;
    int cellWidth = 0; // font
    int cellHeight = 0;
    int spacing = 0;
    std::string characters; // UTF-8

    // How errors name the chunk, e.g. font "russian", its name escaped.
    std::string label() const;
};

class Manifest {
public:
    // At most MAX_FILE_BYTES (morv/tools/BoundedFile.h).
    static Manifest read(const std::filesystem::path& file);
    // Text nested deeper than MAX_NESTING is refused before it is parsed.
    static Manifest parse(std::string_view json, const std::filesystem::path& file);

    // The manifest as it was named; errors about it name it so.
    std::filesystem::path file;
    std::vector<ManifestEntry> chunks;

    // The files an image is packed from: the manifest, then every chunk's source.
    std::vector<std::filesystem::path> files() const;

    // Far deeper than a manifest nests (a font's list of characters in its
    // chunk in the list of chunks), as for every JSON file read from outside.
    static constexpr size_t MAX_NESTING = 64;
    // Room for the 65,536 chunks an image may hold at 256 bytes each: a
    // larger file is refused before it is read.
    static constexpr int64_t MAX_FILE_BYTES = int64_t{16} << 20;
};

std::string_view kindName(ChunkKind kind);

} // namespace romtool
