// rom_flash_fuzz_seeds DIR: writes the reader's test fixtures into DIR as
// seeds for rom_flash_fuzz, each bare and zlib-wrapped.

#include "fuzz/RomFlashFuzz.h"
#include "morv/tools/Zlib.h"
#include "tests/support/RomFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeSeed(const std::string& path, uint8_t mode, const test::rom::Bytes& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(mode));
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rom_flash_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        test::rom::Bytes image;
    } seeds[] = {
        {"worked_example", test::rom::workedExample()},
        {"every_kind", test::rom::everyKind()},
    };
    for (const auto& seed : seeds) {
        const std::string base = dir + "/" + seed.name;
        if (!writeSeed(base + "_raw", fuzz::MODE_RAW, seed.image) ||
            !writeSeed(base + "_zlib", fuzz::MODE_COMPRESSED,
                       morv::tools::Zlib::deflate(seed.image))) {
            std::fprintf(stderr, "rom_flash_fuzz_seeds: cannot write %s\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
