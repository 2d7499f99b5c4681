// maprender MAP.tmj OUT.png [--scale N] [--collision] [--no-objects]
//
// Renders a Tiled map of the cartridge to PNG with its tile set, to look at a
// level without starting the game or the editor.

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/maprender/MapRender.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: maprender MAP.tmj OUT.png [--scale N] [--collision] [--no-objects]\n"
                 "  --scale N       repeat every pixel N times (1 to 8, default 1)\n"
                 "  --collision     tint the cells of the layer \"collision\" red\n"
                 "  --no-objects    leave out the outlines of the objects\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string mapFile;
    std::string outFile;
    maprender::RenderOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An empty name names no file.
        if (arg.empty()) {
            return usage();
        }
        if (arg == "--collision") {
            options.collision = true;
        } else if (arg == "--no-objects") {
            options.objects = false;
        } else if (arg == "--scale" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
                return usage();
            }
            options.scale = value[0] - '0';
        } else if (!arg.starts_with("--") && mapFile.empty()) {
            mapFile = arg;
        } else if (!arg.starts_with("--") && outFile.empty()) {
            outFile = arg;
        } else {
            return usage();
        }
    }
    if (mapFile.empty() || outFile.empty()) {
        return usage();
    }
    const std::string shownMap = morv::tools::printable(mapFile);
    try {
        const maprender::TiledMap map = maprender::TiledMap::read(mapFile);
        const maprender::TileSheet sheet = maprender::MapRender::tileSheetOf(map, mapFile);
        // None of the files it read may be the one it writes.
        std::vector<std::filesystem::path> inputs{map.file};
        inputs.insert(inputs.end(), sheet.files().begin(), sheet.files().end());
        maprender::MapRender::render(map, sheet, options).write(outFile, inputs);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "maprender: %s: out of memory\n", shownMap.c_str());
        return 1;
    } catch (const morv::Error& e) {
        // Its texts show what comes from outside escaped already.
        std::fprintf(stderr, "maprender: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // The JSON library's and the file system's, which quote it as it is.
        std::fprintf(stderr, "maprender: %s\n", morv::tools::printable(e.what()).c_str());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "maprender: unknown error\n");
        return 1;
    }
    return 0;
}
