#include "tools/romtool/PackCommand.h"

#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomWriter.h"
#include "morv/tools/AtomicFile.h"
#include "morv/tools/Zlib.h"
#include "tools/pack/Packer.h"
#include "tools/romtool/ImageFile.h"
#include "tools/romtool/Romtool.h"

#include <memory>
#include <vector>

namespace romtool {

namespace {

constexpr const char* USAGE = "usage: romtool pack [--raw] MANIFEST OUT";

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
    if (files.size() != 2) {
        return fail(err, USAGE, EXIT_USAGE);
    }
    const Manifest manifest = Manifest::read(files[0]);
    const std::vector<morv::rom::RomChunk> chunks = Packer::pack(manifest);
    morv::rom::RomWriter writer(morv::rom::PaletteChunk(chunks.front().name, chunks.front().data));
    for (size_t i = 1; i < chunks.size(); ++i) {
        writer.add(chunks[i]);
    }
    const morv::tools::Bytes image = writer.toBytes(false);
    // Whatever else the reader refuses (its limits on counts and on what an
    // image decodes to) is refused here with its message after the
    // manifest's path, not written.
    readRom(files[0], image, false);
    morv::tools::AtomicFile::write(files[1], raw ? image : morv::tools::Zlib::deflate(image),
                                   manifest.files());
    return 0;
}

} // namespace romtool
