/*
 * Runs romtool embed: reads IMAGE within the image size limit and parses it as a zlib-wrapped
 * cartridge. It then turns the bytes into source text and writes that text to OUT through
 * AtomicFile, with IMAGE listed as its one input.
 */
#include "tools/romtool/EmbedCommand.h"

#include "morv/Error.h"
#include "morv/tools/AtomicFile.h"
#include "morv/tools/Printable.h"
#include "tools/pack/EmbedSource.h"
#include "tools/romtool/ImageFile.h"
#include "tools/romtool/Romtool.h"

#include <new>

namespace romtool {

int runEmbed(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    // An empty OUT names no file.
    if (args.size() != 2 || args[1].empty()) {
        return fail(err, "usage: romtool embed IMAGE OUT", EXIT_USAGE);
    }
    const std::string shown = morv::tools::printable(args[0]);
    try {
        const morv::tools::Bytes image = readImageFile(args[0]);
        // A cartridge the game could not read stops the build here.
        readRom(args[0], image, true);
        const std::string source = EmbedSource::of(image);
        const std::filesystem::path input = args[0];
        morv::tools::AtomicFile::write(
            args[1], {reinterpret_cast<const uint8_t*>(source.data()), source.size()}, {&input, 1});
    } catch (const std::bad_alloc&) {
        throw morv::Error(shown + ": out of memory");
    }
    return 0;
}

} // namespace romtool
