#pragma once

// A Tiled JSON map file (.tmj) as the renderer takes it: the file and its
// bytes, which the level's own reader reads (src/tiled/LevelMap.h), and the
// tile sets the file names, through which the renderer finds the pictures of
// its tiles. Text that is not a JSON object, or nests deeper than a Tiled
// file may, or a map whose tile set does not begin at gid 1, which the level
// would read with other tiles, is an error naming the file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace maprender {

class TiledMap {
public:
    // At most MAX_FILE_BYTES (morv/tools/BoundedFile.h).
    static TiledMap read(const std::filesystem::path& file);
    static TiledMap parse(std::string_view json, const std::filesystem::path& file);

    // The file as it was named; every error about the map names it so.
    std::filesystem::path file;
    std::vector<uint8_t> bytes;
    // Each tile set's "source" as written, relative to the map's folder; empty
    // for a tile set embedded in the map.
    std::vector<std::string> tilesets;

    // A tile layer's size in cells, as the file gives it.
    struct TileLayer {
        int64_t width;
        int64_t height;
    };
    // The tile layers of the file with a name and sides the level's reader
    // takes, in file order: the picture's size is known from them before any
    // cell is read.
    std::vector<TileLayer> tileLayers;

    // Far above any map the level reads (the shipped ones take 71 KB): a
    // larger file is refused before it is read.
    static constexpr int64_t MAX_FILE_BYTES = int64_t{64} << 20;
};

} // namespace maprender
