/*
 * Reads a Tiled tile set and the part of its picture that holds the tiles. `read` loads the .tsj
 * under a byte cap and hands the text to `parse`. `parse` checks nesting depth, parses the JSON,
 * and validates the four size keys. It then reads only the PNG header to check that the tile grid
 * fits, and decodes just that region. `pixel` maps a tile number and an in-tile offset to a point
 * of the decoded picture.
 */
#include "tools/maprender/TileSheet.h"

#include "morv/Error.h"
#include "morv/tools/BoundedFile.h"
#include "morv/tools/JsonNesting.h"
#include "morv/tools/Printable.h"
#include "src/tiled/Tiled.h"
#include "tools/pack/FileBytes.h"

#include <nlohmann/json.hpp>

namespace maprender {

namespace {

// Compares as int64_t before narrowing, so 300 or 2^40 is refused rather than wrapped into range;
// a missing key or a float fails the same way.
int whole(const nlohmann::json& root, const char* key, int min, int max, const std::string& where) {
    if (!root.contains(key) || !root[key].is_number_integer() || root[key].get<int64_t>() < min ||
        root[key].get<int64_t>() > max) {
        throw morv::Error(where + ": \"" + key + "\" must be a whole number from " +
                          std::to_string(min) + " to " + std::to_string(max));
    }
    return static_cast<int>(root[key].get<int64_t>());
}

} // namespace

TileSheet TileSheet::read(const std::filesystem::path& tsj) {
    const std::vector<uint8_t> bytes =
        morv::tools::BoundedFile::read(tsj, MAX_FILE_BYTES, "a tile set");
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), tsj);
}

TileSheet TileSheet::parse(std::string_view json, const std::filesystem::path& tsj) {
    // The path comes from the map file: shown with its control bytes escaped.
    const std::string where = morv::tools::printable(tsj.string());
    try {
        // Runs on the raw text before nlohmann builds anything, so text nested too deeply is
        // refused before the library descends into it.
        morv::tools::JsonNesting::check(json, Tiled::MAX_NESTING);
    } catch (const morv::Error& e) {
        throw morv::Error(where + ": " + e.what());
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw morv::Error(where + ": not valid JSON (" + morv::tools::printable(e.what()) + ")");
    }
    if (!root.is_object() || !root.contains("image") || !root["image"].is_string()) {
        throw morv::Error(where + ": expected a Tiled tile set with an \"image\"");
    }
    const int tileWidth = whole(root, "tilewidth", 1, 255, where);
    const int tileHeight = whole(root, "tileheight", 1, 255, where);
    // Columns of up to 255 pixels each, times MAX_SIDE, still fit the int64_t product below.
    const int columns = whole(root, "columns", 1, romtool::PngImage::MAX_SIDE, where);
    const int tileCount = whole(root, "tilecount", 1, INT32_MAX, where);
    const std::filesystem::path imageFile = tsj.parent_path() / root["image"].get<std::string>();
    const std::vector<uint8_t> png = romtool::FileBytes::read(imageFile);
    // The tiles must fit the picture its header gives; only their part of it is decoded.
    const romtool::PngImage::Size size = romtool::PngImage::size(png, imageFile);
    // Rows rounded up: 10 tiles in 4 columns take 3 rows, so with 8 x 8 tiles the grid is 32 x 24
    // pixels.
    const int64_t rows = (static_cast<int64_t>(tileCount) + columns - 1) / columns;
    const int64_t tilesWidth = static_cast<int64_t>(columns) * tileWidth;
    const int64_t tilesHeight = rows * tileHeight;
    // Both products fit int64_t, and passing this check bounds them by the header's sides, so the
    // int casts below cannot truncate.
    if (tilesWidth > size.width || tilesHeight > size.height) {
        throw morv::Error(where + ": " + std::to_string(tileCount) + " tiles in " +
                          std::to_string(columns) + " columns do not fit its picture of " +
                          std::to_string(size.width) + " x " + std::to_string(size.height) +
                          " pixels");
    }
    // Only the tilesWidth x tilesHeight corner is decoded, so pixels right of or below the grid
    // are never kept.
    romtool::PngImage image = romtool::PngImage::decode(
        png, imageFile, {static_cast<int>(tilesWidth), static_cast<int>(tilesHeight)});
    return TileSheet(std::move(image), tileWidth, tileHeight, columns, tileCount, {tsj, imageFile});
}

romtool::PngImage::Rgba TileSheet::pixel(int tile, int x, int y) const {
    // Tile 5 in 4 columns of 8 x 8 tiles starts at (5 % 4 * 8, 5 / 4 * 8) = (8, 8). The tile
    // number and offsets are not checked here.
    return _image.pixel(tile % _columns * _tileWidth + x, tile / _columns * _tileHeight + y);
}

} // namespace maprender
