#include "tools/romtool/PackCommand.h"

#include "morv/Error.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomWriter.h"
#include "morv/tools/AtomicFile.h"
#include "morv/tools/Printable.h"
#include "morv/tools/Zlib.h"
#include "tools/pack/Packer.h"
#include "tools/romtool/ImageFile.h"
#include "tools/romtool/Romtool.h"

#include <memory>
#include <new>
#include <vector>

namespace romtool {

namespace {

constexpr const char* USAGE = "usage: romtool pack [--raw] MANIFEST OUT";

void pack(const std::string& manifestFile, const std::string& out, bool raw) {
    const Manifest manifest = Manifest::read(manifestFile);
    const std::vector<morv::rom::RomChunk> chunks = Packer::pack(manifest);
    morv::rom::RomWriter writer(morv::rom::PaletteChunk(chunks.front().name, chunks.front().data));
    for (size_t i = 1; i < chunks.size(); ++i) {
        writer.add(chunks[i]);
    }
    const morv::tools::Bytes image = writer.toBytes(false);
    // Whatever else the reader refuses (its limits on counts and on what an
    // image decodes to) is refused here with its message after the
    // manifest's path, not written.
    readRom(manifestFile, image, false);
    morv::tools::AtomicFile::write(out, raw ? image : morv::tools::Zlib::deflate(image),
                                   manifest.files());
}

} // namespace

int runPack(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    bool raw = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--raw") {
            raw = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail(err, USAGE, EXIT_USAGE);
        } else {
            files.push_back(arg);
        }
    }
    // An empty OUT names no file.
    if (files.size() != 2 || files[1].empty()) {
        return fail(err, USAGE, EXIT_USAGE);
    }
    const std::string shown = morv::tools::printable(files[0]);
    try {
        pack(files[0], files[1], raw);
    } catch (const std::bad_alloc&) {
        // Past the packer, which names the chunk it was building.
        throw morv::Error(shown + ": out of memory");
    }
    return 0;
}

} // namespace romtool
