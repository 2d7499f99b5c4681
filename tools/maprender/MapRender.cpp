#include "tools/maprender/MapRender.h"

#include "morv/Arith.h"
#include "morv/Error.h"

#include <cmath>

namespace maprender {

namespace {

using Rgba = Picture::Rgba;

constexpr Rgba BACKGROUND{0, 0, 0, 255};
constexpr Rgba SOLID_TINT{255, 32, 32, 110};

Rgba objectColour(const std::string& type) {
    if (type == "Spawn") {
        return {255, 255, 255, 255};
    }
    if (type == "End") {
        return {248, 228, 72, 255};
    }
    if (type == "Gate") {
        return {240, 122, 36, 255};
    }
    if (type == "Archer") {
        return {255, 40, 40, 255};
    }
    if (type == "KnightSpawn") {
        return {244, 154, 232, 255};
    }
    return {100, 220, 255, 255};
}

void drawLayer(Picture& picture, const TiledLayer& layer, const TileSheet& sheet, uint32_t firstgid,
               bool tint) {
    const int tw = sheet.tileWidth();
    const int th = sheet.tileHeight();
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            const uint32_t gid = layer.gid(column, row);
            if (gid == 0) {
                continue;
            }
            if (gid < firstgid || gid - firstgid >= static_cast<uint32_t>(sheet.tileCount())) {
                throw morv::Error("layer \"" + layer.name + "\": cell (" + std::to_string(column) +
                                  ", " + std::to_string(row) + ") holds gid " +
                                  std::to_string(gid) + ", which is not a tile of the tile set");
            }
            const int tile = static_cast<int>(gid - firstgid);
            for (int y = 0; y < th; ++y) {
                for (int x = 0; x < tw; ++x) {
                    picture.blend(column * tw + x, row * th + y,
                                  tint ? SOLID_TINT : sheet.pixel(tile, x, y));
                }
            }
        }
    }
}

void drawObject(Picture& picture, const TiledObject& object) {
    const Rgba colour = objectColour(object.type);
    const int x = morv::floorToInt(object.x);
    const int y = morv::floorToInt(object.y);
    const int w = morv::toInt(std::round(object.width));
    const int h = morv::toInt(std::round(object.height));
    if (w > 0 && h > 0) {
        picture.frame(x, y, w, h, colour);
        picture.frame(x + 1, y + 1, w - 2, h - 2, {colour.r, colour.g, colour.b, 96});
        return;
    }
    for (int d = -2; d <= 2; ++d) {
        picture.blend(x + d, y, colour);
        picture.blend(x, y + d, colour);
    }
}

} // namespace

TileSheet MapRender::tileSheetOf(const TiledMap& map, const std::filesystem::path& mapFile) {
    if (map.tilesets.size() != 1 || map.tilesets.front().source.empty()) {
        throw morv::Error(mapFile.string() +
                          ": expected exactly one tile set, referenced by its \"source\" file");
    }
    return TileSheet::read(mapFile.parent_path() / map.tilesets.front().source);
}

Picture MapRender::render(const TiledMap& map, const TileSheet& sheet,
                          const RenderOptions& options) {
    const uint32_t firstgid = map.tilesets.empty() ? 1 : map.tilesets.front().firstgid;
    const int64_t width = static_cast<int64_t>(map.width) * sheet.tileWidth();
    const int64_t height = static_cast<int64_t>(map.height) * sheet.tileHeight();
    if (width > Picture::MAX_SIDE || height > Picture::MAX_SIDE) {
        throw morv::Error("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large");
    }
    Picture picture(static_cast<int>(width), static_cast<int>(height), BACKGROUND);
    for (const TiledLayer& layer : map.layers) {
        if (layer.kind != TiledLayer::Kind::TILES) {
            continue;
        }
        const bool collision = layer.name == "collision";
        if (!collision || options.collision) {
            drawLayer(picture, layer, sheet, firstgid, collision);
        }
    }
    if (options.objects) {
        for (const TiledLayer& layer : map.layers) {
            for (const TiledObject& object : layer.objects) {
                drawObject(picture, object);
            }
        }
    }
    return picture;
}

} // namespace maprender
