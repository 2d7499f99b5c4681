// manifest_pack_fuzz_seeds DIR: writes seeds for manifest_pack_fuzz into DIR
// (ManifestPackFuzz.h): the shipped manifest alone; a part of it with its
// shipped sources; manifests of every kind over small sources written here
// with the pack tests' fixture; and manifests at the edges of what the
// reader refuses (a key given twice, a NUL in a path, unknown keys).

#include "fuzz/ManifestPackFuzz.h"
#include "tests/support/PackFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzz::PackFile;
using test::pack::PackFixture;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector rather
// than an error, so a missing shipped file only shows up later as empty bytes.
std::vector<uint8_t> slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Fails both when the stream fails and when there is nothing to write. A seed whose joined input
// is empty, such as shipped_manifest when cartridge.json could not be read, is therefore reported
// as unwritable. DIR must already exist, since ofstream creates no folders.
bool save(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out) && !bytes.empty();
}

} // namespace

// Exits 2 on a wrong argument count, 1 at the first seed it cannot write, and 0 once every seed is
// saved.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manifest_pack_fuzz_seeds DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    // The shipped cartridge folder is fixed at compile time by the SKARNEL_CARTRIDGE_DIR macro.
    const fs::path cartridge = SKARNEL_CARTRIDGE_DIR;

    // The files are read whole here, so the fixture's folder may go with it.
    PackFixture fixture;
    // The fixture writes small sources into its own folder, and fixture.path names them there for
    // reading back.
    fixture.writePalette();
    fixture.writePng("s.png", 4, 2,
                     {PackFixture::BLACK, PackFixture::RED, PackFixture::WHITE, PackFixture::CLEAR,
                      PackFixture::RED, PackFixture::RED, PackFixture::BLACK, PackFixture::WHITE});
    // A 4 by 4 picture cut into the 2 by 2 tiles of every_kind gives four tiles.
    fixture.writeFilledPng("t.png", 4, 4, PackFixture::WHITE);
    fixture.writeBytes("a.wav", test::pack::wav(1, 1, 8000, 8, {0x80, 0x90, 0x70, 0x80}));
    fixture.writeText("d.txt", "data");
    const auto read = [&](const char* name) { return slurp(fixture.path(name)); };
    const std::vector<uint8_t> palette = read("palette.gpl");
    const std::vector<uint8_t> sprite = read("s.png");
    const std::vector<uint8_t> tiles = read("t.png");
    const std::vector<uint8_t> sound = read("a.wav");
    const std::vector<uint8_t> text = read("d.txt");
    // PackFile holds a span, not a copy, so these vectors must outlive sources and seeds until
    // every seed is joined and saved.
    const std::vector<PackFile> sources = {
        {"palette.gpl", palette}, {"s.png", sprite}, {"t.png", tiles},
        {"a.wav", sound},         {"d.txt", text},
    };
    // cellWidth 2 and cellHeight 2 divide s.png's 4 by 2 pixels into two cells, as many as the
    // characters "a" and "b".
    const std::string everyKind = R"({"chunks": [
        {"kind": "palette", "name": "palette", "file": "palette.gpl"},
        {"kind": "sprite", "name": "font:f", "file": "s.png", "duration": 250},
        {"kind": "font", "name": "f", "cellWidth": 2, "cellHeight": 2, "spacing": 1,
         "characters": ["a", "b"]},
        {"kind": "tileset", "name": "tiles", "file": "t.png", "tileWidth": 2, "tileHeight": 2},
        {"kind": "data", "name": "d", "file": "d.txt"},
        {"kind": "audio", "name": "a", "file": "a.wav"}]})";

    // A shipped file that cannot be read still goes into its seed, as an empty file after its name
    // line.
    const std::vector<uint8_t> shippedPalette = slurp(cartridge / "palette.gpl");
    const std::vector<uint8_t> shippedTiles = slurp(cartridge / "tiles.png");
    const std::vector<uint8_t> shippedTsj = slurp(cartridge / "tiles.tsj");
    const std::vector<uint8_t> shippedNum = slurp(cartridge / "fonts" / "num.png");
    const std::vector<uint8_t> shippedCoin = slurp(cartridge / "sounds" / "coin.wav");
    const std::vector<uint8_t> shippedManifest = slurp(cartridge / "cartridge.json");

    // Each name becomes the seed's file name in DIR. Every file name used here passes fileName,
    // and no seed has more than five files, under MAX_FILES, so splitting a seed gives back the
    // same manifest and files.
    const struct {
        const char* name;
        std::string manifest;
        std::vector<PackFile> files;
    } seeds[] = {
        {"shipped_manifest", std::string(shippedManifest.begin(), shippedManifest.end()), {}},
        {"shipped_part",
         R"({"chunks": [{"kind": "palette", "name": "palette", "file": "palette.gpl"},
             {"kind": "sprite", "name": "font:num", "file": "num.png"},
             {"kind": "font", "name": "num", "cellWidth": 4, "cellHeight": 6, "spacing": 0,
              "characters": [" .-:0123456789vx"]},
             {"kind": "tileset", "name": "tiles", "file": "tiles.png", "tileWidth": 8,
              "tileHeight": 8},
             {"kind": "data", "name": "tiles.tsj", "file": "tiles.tsj"},
             {"kind": "audio", "name": "coin", "file": "coin.wav"}]})",
         {{"palette.gpl", shippedPalette},
          {"num.png", shippedNum},
          {"tiles.png", shippedTiles},
          {"tiles.tsj", shippedTsj},
          {"coin.wav", shippedCoin}}},
        {"every_kind", everyKind, sources},
        {"palette_only",
         R"({"chunks": [{"kind": "palette", "name": "p", "file": "palette.gpl"}]})",
         {{"palette.gpl", palette}}},
        {"key_twice",
         R"({"chunks": [{"kind": "palette", "name": "p", "file": "palette.gpl",
             "file": "palette.gpl"}]})",
         {{"palette.gpl", palette}}},
        {"nul_in_path",
         R"({"chunks": [{"kind": "palette", "name": "p", "file": "palette.gpl\u0000x"}]})",
         {{"palette.gpl", palette}}},
        {"second_palette_and_unknown_key",
         R"({"chunks": [{"kind": "palette", "name": "p", "file": "palette.gpl"},
             {"kind": "palette", "name": "q", "file": "palette.gpl"},
             {"kind": "data", "name": "d", "file": "d.txt", "flie": 1}]})",
         sources},
    };
    // Stops at the first failure, leaving the seeds already saved in DIR.
    for (const auto& seed : seeds) {
        if (!save(dir / seed.name, fuzz::joinPackInput(seed.manifest, seed.files))) {
            std::fprintf(stderr, "manifest_pack_fuzz_seeds: cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
