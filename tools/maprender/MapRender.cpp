#include "tools/maprender/MapRender.h"

#include "morv/Error.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/tools/Printable.h"
#include "src/tiled/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace maprender {

namespace {

using Rgba = Picture::Rgba;

constexpr Rgba BACKGROUND{0, 0, 0, 255};
constexpr Rgba SOLID_TINT{255, 32, 32, 110};

Rgba objectColour(MapObject::Type type) {
    switch (type) {
    case MapObject::Type::SPAWN:
        return {255, 255, 255, 255};
    case MapObject::Type::END:
        return {248, 228, 72, 255};
    case MapObject::Type::GATE:
        return {240, 122, 36, 255};
    case MapObject::Type::ARCHER:
        return {255, 40, 40, 255};
    case MapObject::Type::KNIGHT_SPAWN:
        return {244, 154, 232, 255};
    }
    return {100, 220, 255, 255};
}

void drawLayer(Picture& picture, const morv::Tilemap& layer, const TileSheet& sheet, bool tint) {
    const int tw = sheet.tileWidth();
    const int th = sheet.tileHeight();
    for (int row = 0; row < layer.vTiles(); ++row) {
        for (int column = 0; column < layer.hTiles(); ++column) {
            const morv::TileCellPtr cell = layer.get(column, row);
            if (!cell) {
                continue;
            }
            for (int y = 0; y < th; ++y) {
                for (int x = 0; x < tw; ++x) {
                    picture.blend(column * tw + x, row * th + y,
                                  tint ? SOLID_TINT : sheet.pixel(cell->index, x, y));
                }
            }
        }
    }
}

// A coordinate of the map as a pixel column or row of a picture `size`
// pixels long, clipped to `margin` pixels beyond either end: what lies further
// out would not be seen either, and pixels up to `margin` away from the result
// are counted without overflow.
int clipped(double v, int size, int margin) {
    if (std::isnan(v)) {
        return -margin;
    }
    return static_cast<int>(std::clamp(std::floor(v), -static_cast<double>(margin),
                                       static_cast<double>(size) + margin - 1));
}

// The outline of the pixels from (left, top) to (right, bottom), both included.
void outline(Picture& picture, double left, double top, double right, double bottom, Rgba colour) {
    const int l = clipped(left, picture.width(), 1);
    const int t = clipped(top, picture.height(), 1);
    const int r = clipped(right, picture.width(), 1);
    const int b = clipped(bottom, picture.height(), 1);
    picture.frame(l, t, r - l + 1, b - t + 1, colour);
}

void drawObject(Picture& picture, const MapObject& object) {
    const Rgba colour = objectColour(object.type);
    const double x = std::floor(object.x);
    const double y = std::floor(object.y);
    const double w = std::round(object.width);
    const double h = std::round(object.height);
    if (w > 0 && h > 0) {
        outline(picture, x, y, x + w - 1, y + h - 1, colour);
        if (w > 2 && h > 2) {
            outline(picture, x + 1, y + 1, x + w - 2, y + h - 2,
                    {colour.r, colour.g, colour.b, 96});
        }
        return;
    }
    // A cross two pixels to each side of its centre.
    const int cx = clipped(x, picture.width(), 3);
    const int cy = clipped(y, picture.height(), 3);
    for (int d = -2; d <= 2; ++d) {
        picture.blend(cx + d, cy, colour);
        picture.blend(cx, cy + d, colour);
    }
}

// The level's reader checks every cell against the tile set it is given: one
// of the sheet's tile count stands in for the cartridge's, its pixels unused.
std::shared_ptr<morv::Tileset> tilesetOf(const TileSheet& sheet) {
    const size_t size = static_cast<size_t>(sheet.tileCount()) *
                        static_cast<size_t>(sheet.tileWidth()) *
                        static_cast<size_t>(sheet.tileHeight());
    return std::make_shared<morv::Tileset>(sheet.tileWidth(), sheet.tileHeight(),
                                           std::make_shared<morv::Tileset::Bytes>(size));
}

// Raises the error of a picture of width x height pixels, drawn at `scale`,
// when it is larger than a picture may be.
void requirePicture(const TiledMap& map, int64_t drawnWidth, int64_t drawnHeight, int scale) {
    const int64_t width = drawnWidth * scale;
    const int64_t height = drawnHeight * scale;
    if (width > Picture::MAX_SIDE || height > Picture::MAX_SIDE ||
        width * height > Picture::MAX_PIXELS) {
        throw morv::Error(morv::tools::printable(map.file.string()) + ": a picture of " +
                          std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large");
    }
}

// The picture's size as the map's layers give it, before the level's reader
// builds their cells (gigabytes for a layer 65536 cells wide). Every tile
// layer counts, an earlier one of a name the level replaces by a later one
// too, since the reader builds it all the same.
void requirePictureOfLayers(const TiledMap& map, const TileSheet& sheet, int scale) {
    int64_t width = 0;
    int64_t height = 0;
    for (const TiledMap::TileLayer& layer : map.tileLayers) {
        width = std::max(width, layer.width * sheet.tileWidth());
        height = std::max(height, layer.height * sheet.tileHeight());
    }
    requirePicture(map, width, height, scale);
}

} // namespace

TileSheet MapRender::tileSheetOf(const TiledMap& map, const std::filesystem::path& mapFile) {
    const std::string where = morv::tools::printable(mapFile.string());
    if (map.tilesets.size() != 1 || map.tilesets.front().empty()) {
        throw morv::Error(where +
                          ": expected exactly one tile set, referenced by its \"source\" file");
    }
    try {
        return TileSheet::read(mapFile.parent_path() / map.tilesets.front());
    } catch (const morv::Error& e) {
        // Its own errors name the tile set or its picture: the map leads to them.
        throw morv::Error(where + ": " + e.what());
    }
}

Picture MapRender::render(const TiledMap& map, const TileSheet& sheet,
                          const RenderOptions& options) {
    if (options.scale < 1 || options.scale > RenderOptions::MAX_SCALE) {
        throw morv::Error("cannot draw at scale " + std::to_string(options.scale));
    }
    requirePictureOfLayers(map, sheet, options.scale);
    const LevelMap level = LevelMap::parseFile(map.file, map.bytes, tilesetOf(sheet));
    if (level.named_tilemaps.empty()) {
        throw morv::Error(morv::tools::printable(map.file.string()) + ": no tile layer to draw");
    }
    int64_t width = 0;
    int64_t height = 0;
    for (const auto& [name, layer] : level.named_tilemaps) {
        width = std::max<int64_t>(width, layer->pixelWidth());
        height = std::max<int64_t>(height, layer->pixelHeight());
    }
    for (const auto& layer : level.tilemaps) {
        width = std::max<int64_t>(width, layer->pixelWidth());
        height = std::max<int64_t>(height, layer->pixelHeight());
    }
    requirePicture(map, width, height, options.scale);
    Picture picture(static_cast<int>(width), static_cast<int>(height), BACKGROUND);
    for (const auto& layer : level.tilemaps) {
        drawLayer(picture, *layer, sheet, false);
    }
    const auto collision = level.named_tilemaps.find("collision");
    if (options.collision && collision != level.named_tilemaps.end()) {
        drawLayer(picture, *collision->second, sheet, true);
    }
    if (options.objects) {
        for (const MapObject& object : level.objects) {
            drawObject(picture, object);
        }
    }
    // At scale 1 the picture is kept as drawn, not copied.
    if (options.scale == 1) {
        return picture;
    }
    return picture.scaled(options.scale);
}

} // namespace maprender
