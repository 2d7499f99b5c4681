// level_map_fuzz_seeds DIR: writes the shipped level maps into DIR as seeds
// for level_map_fuzz.

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_map_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path maps = std::filesystem::path(SKARNEL_CARTRIDGE_DIR) / "maps";
    for (const char* name : {"intro.tmj", "battle.tmj"}) {
        std::error_code error;
        std::filesystem::copy_file(maps / name, std::filesystem::path(argv[1]) / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "level_map_fuzz_seeds: cannot write %s: %s\n", name,
                         error.message().c_str());
            return 1;
        }
    }
    return 0;
}
