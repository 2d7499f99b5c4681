#pragma once

// Small drawing material for the render systems' golden grids: a tile set of
// 1 x 1 tiles whose tile k is colour k, so a layer is written as its picture,
// and sprites written the same way (see tests/support/Picture.h).

#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"

#include "tests/support/Picture.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace systems_test {

inline std::shared_ptr<morv::Tileset> pixelTiles() {
    auto bytes = std::make_shared<morv::Tileset::Bytes>();
    for (int32_t k = 0; k < 62; ++k) {
        bytes->push_back(static_cast<uint8_t>(k));
    }
    return std::make_shared<morv::Tileset>(1, 1, bytes);
}

// A layer drawn as the rows show it ('.' is an empty cell), in a window of
// the given size at the bitmap's top-left.
inline std::shared_ptr<morv::Tilemap> layer(std::string name, const std::vector<std::string>& rows,
                                            int32_t width, int32_t height) {
    const auto w = static_cast<int32_t>(rows.front().size());
    const auto h = static_cast<int32_t>(rows.size());
    auto map = std::make_shared<morv::Tilemap>(pixelTiles(), w, h, width, height);
    map->name = std::move(name);
    for (int32_t line = 0; line < h; ++line) {
        for (int32_t col = 0; col < w; ++col) {
            const char c = rows[static_cast<size_t>(line)][static_cast<size_t>(col)];
            if (c != '.') {
                map->set(col, line, test::pixelValue(c));
            }
        }
    }
    return map;
}

inline std::shared_ptr<morv::Tilemap> layer(std::string name,
                                            std::initializer_list<std::string_view> rows,
                                            int32_t width, int32_t height) {
    return layer(std::move(name), std::vector<std::string>(rows.begin(), rows.end()), width,
                 height);
}

inline std::shared_ptr<morv::Sprite> sprite(std::string name,
                                            std::initializer_list<std::string_view> rows) {
    const auto w = static_cast<int32_t>(rows.begin()->size());
    const auto h = static_cast<int32_t>(rows.size());
    morv::Sprite::Frames frames;
    frames.emplace_back(test::pixels(rows), 0);
    return std::make_shared<morv::Sprite>(std::move(name), w, h, 0, 0, std::move(frames));
}

inline std::shared_ptr<morv::SpriteMap>
spriteMap(std::initializer_list<std::shared_ptr<morv::Sprite>> sprites) {
    auto map = std::make_shared<morv::SpriteMap>();
    for (const auto& s : sprites) {
        (*map)[s->name] = s;
    }
    return map;
}

} // namespace systems_test
