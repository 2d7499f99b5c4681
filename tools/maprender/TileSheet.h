#pragma once

// A Tiled tile set (.tsj) with its picture: the tiles a map's gids point at,
// as RGBA pixels. Tile n lies at column n % columns, row n / columns of the
// picture, which is read relative to the .tsj file. The tiles must fit the
// picture its header gives, checked before it is decoded, and only the part
// of it that they cover is kept.

#include "tools/pack/PngImage.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace maprender {

class TileSheet {
public:
    // The .tsj read at most to MAX_FILE_BYTES (morv/tools/BoundedFile.h).
    static TileSheet read(const std::filesystem::path& tsj);
    // Its picture, read from the file system, as large as a cartridge source
    // may be (tools/pack/FileBytes.h).
    static TileSheet parse(std::string_view json, const std::filesystem::path& tsj);

    int tileWidth() const { return _tileWidth; }
    int tileHeight() const { return _tileHeight; }
    int tileCount() const { return _tileCount; }
    // The files it was read from: the .tsj, then its picture.
    const std::vector<std::filesystem::path>& files() const { return _files; }
    // Pixel (x, y) of tile `tile`; both inside the tile.
    romtool::PngImage::Rgba pixel(int tile, int x, int y) const;

    static constexpr int64_t MAX_FILE_BYTES = int64_t{16} << 20;

private:
    TileSheet(romtool::PngImage image, int tileWidth, int tileHeight, int columns, int tileCount,
              std::vector<std::filesystem::path> files)
        : _image(std::move(image)), _tileWidth(tileWidth), _tileHeight(tileHeight),
          _columns(columns), _tileCount(tileCount), _files(std::move(files)) {}

    romtool::PngImage _image;
    int _tileWidth;
    int _tileHeight;
    int _columns;
    int _tileCount;
    std::vector<std::filesystem::path> _files;
};

} // namespace maprender
