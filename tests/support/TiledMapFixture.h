#pragma once

// Small Tiled maps written in a test: JSON text built from layer and object
// records, for the level's map reader and the levels built from it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace morv {
class Tileset;
}

namespace test::tiled {

// Base64 of the gids as little-endian 32-bit integers, as Tiled writes a tile layer's "data".
std::string cells(const std::vector<uint32_t>& gids);
// A tile layer record; `extra` holds further keys, such as R"("visible": false)".
std::string tileLayer(const std::string& name, int width, int height,
                      const std::vector<uint32_t>& gids, const std::string& extra = "");
// An object record of that type and rectangle; `extra` holds further keys.
std::string object(const std::string& type, double x, double y, double width = 0, double height = 0,
                   const std::string& extra = "");
std::string objectGroup(const std::vector<std::string>& objects);
// A map record with those layers in that order; `extra` holds further keys.
std::string map(const std::vector<std::string>& layers, const std::string& extra = "");
// A map the level can use: a 2 x 2 "collision" layer, then the given objects.
std::string withObjects(const std::vector<std::string>& objects, const std::string& extra = "");

std::span<const uint8_t> bytesOf(const std::string& text);
// `count` transparent tiles of 8 x 8 pixels, as many as the cartridge's "tiles" by default.
std::shared_ptr<morv::Tileset> tiles(int count = 29);

} // namespace test::tiled
