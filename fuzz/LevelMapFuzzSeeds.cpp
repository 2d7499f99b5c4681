// level_map_fuzz_seeds DIR: writes the shipped level maps into DIR as seeds
// for level_map_fuzz, and maps written here that start the fuzzer where
// hostile maps go: values nested to the reader's limit and far beyond it, a
// gate on a map without tile layers, tile sets whose first gids the reader
// checks, and a layer that claims far more cells than its data holds.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace {

std::string nested(size_t levels, const std::string& inner) {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

std::string mapWith(const std::string& next, const std::string& health) {
    return R"({"properties": [{"name": "next", "type": "string", "value": )" + next +
           R"(}], "layers": [{"type": "tilelayer", "name": "collision", "width": 2, "height": 2,
           "data": "AAAAAAAAAAAAAAAAAAAAAA=="}, {"type": "objectgroup", "name": "objects",
           "objects": [{"type": "Gate", "x": 0, "y": 0, "width": 16, "height": 16,
           "properties": [{"name": "health", "type": "int", "value": )" +
           health + "}]}]}]}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_map_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path maps = std::filesystem::path(SKARNEL_CARTRIDGE_DIR) / "maps";
    for (const char* name : {"intro.tmj", "battle.tmj"}) {
        std::error_code error;
        std::filesystem::copy_file(maps / name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "level_map_fuzz_seeds: cannot write %s: %s\n", name,
                         error.message().c_str());
            return 1;
        }
    }
    // A gate's health sits inside 7 levels; the reader allows 64.
    const std::pair<const char*, std::string> written[] = {
        {"deepest.tmj", mapWith(nested(57, "\"battle\""), nested(57, "30"))},
        {"deep_next.tmj", mapWith(nested(100000, ""), "30")},
        {"deep_health.tmj", mapWith("\"battle\"", nested(100000, "30"))},
        {"gate_without_layers.tmj",
         R"({"layers": [{"type": "objectgroup", "objects": [{"type": "Gate", "x": 8, "y": 8,
             "width": 16, "height": 16}]}]})"},
        {"tile_sets.tmj",
         R"({"tilesets": [{"firstgid": 1, "source": "../tiles.tsj"}, {"firstgid": 30}],
             "layers": [{"type": "tilelayer", "name": "collision", "width": 1, "height": 1,
             "data": "FAAAAA=="}]})"},
        {"claimed_cells.tmj",
         R"({"layers": [{"type": "tilelayer", "name": "collision", "width": 65536,
             "height": 65536, "data": "AQAAAA=="}]})"},
    };
    for (const auto& [name, text] : written) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "level_map_fuzz_seeds: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
