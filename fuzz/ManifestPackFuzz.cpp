// Feeds arbitrary bytes to the manifest reader and the packer: the input is a
// manifest and the source files beside it (ManifestPackFuzz.h), written into
// a scratch folder of the fuzzer's own under the temporary directory, emptied
// for each input and removed at exit; PNG files have their CRCs mended
// (PngCrcs.h). A manifest that names a file outside the folder is read but
// not packed; a packed one is written as an image and read back. Errors
// (morv::Error) are the expected outcome of bad input; anything else that
// escapes, a sanitizer report, a leak, an allocation past the fuzzer's
// limit, or an image of other chunks than the manifest lists, is a bug.

#include "fuzz/ManifestPackFuzz.h"
#include "fuzz/PngCrcs.h"
#include "morv/Error.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomChunk.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomWriter.h"
#include "tools/pack/Manifest.h"
#include "tools/pack/Packer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A folder made for this process, removed with everything in it when the
// process ends normally.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "manifest_pack_fuzz.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("manifest_pack_fuzz: mkdtemp");
            std::abort();
        }
        _dir = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& dir() const { return _dir; }

    // Empties the folder, then writes the files into it.
    void fill(const std::vector<fuzz::PackFile>& files) const {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(_dir, error)) {
            fs::remove_all(entry.path(), error);
        }
        for (const fuzz::PackFile& f : files) {
            std::vector<uint8_t> bytes(f.bytes.begin(), f.bytes.end());
            fuzz::mendPngCrcs(bytes);
            std::ofstream out(_dir / f.name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            require(static_cast<bool>(out));
        }
    }

private:
    fs::path _dir;
};

bool inside(const fs::path& file, const fs::path& dir) {
    const fs::path relative = file.lexically_normal().lexically_relative(dir);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto scratch = std::make_unique<Scratch>();
    const fuzz::PackInput input = fuzz::splitPackInput({data, size});
    const fs::path manifestFile = scratch->dir() / "cartridge.json";
    romtool::Manifest manifest;
    try {
        manifest = romtool::Manifest::parse(input.manifest, manifestFile);
    } catch (const morv::Error&) {
        return 0;
    }
    require(manifest.file == manifestFile);
    for (const romtool::ManifestEntry& entry : manifest.chunks) {
        require(entry.name.size() <= 255);
        if (!entry.file.empty() && !inside(entry.file, scratch->dir())) {
            return 0;
        }
    }
    scratch->fill(input.files);
    try {
        const std::vector<morv::rom::RomChunk> chunks = romtool::Packer::pack(manifest);
        require(chunks.size() == manifest.chunks.size());
        require(chunks.front().chunkType == morv::rom::RomChunk::PALETTE);
        for (size_t i = 0; i < chunks.size(); ++i) {
            require(chunks[i].name == manifest.chunks[i].name);
        }
        // As romtool pack ends: the image written, and read back by the
        // console's reader, which may still refuse it by its own limits.
        morv::rom::RomWriter writer(
            morv::rom::PaletteChunk(chunks.front().name, chunks.front().data));
        for (size_t i = 1; i < chunks.size(); ++i) {
            writer.add(chunks[i]);
        }
        morv::rom::RomFlash::fromBytes(writer.toBytes(false), false);
    } catch (const morv::Error&) {
    }
    return 0;
}
