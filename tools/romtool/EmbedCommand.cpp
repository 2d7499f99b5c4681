#include "tools/romtool/EmbedCommand.h"

#include "morv/tools/AtomicFile.h"
#include "tools/pack/EmbedSource.h"
#include "tools/romtool/ImageFile.h"
#include "tools/romtool/Romtool.h"

namespace romtool {

int runEmbed(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    if (args.size() != 2) {
        return fail(err, "usage: romtool embed IMAGE OUT", EXIT_USAGE);
    }
    const morv::tools::Bytes image = readImageFile(args[0]);
    // A cartridge the game could not read stops the build here.
    readRom(args[0], image, true);
    const std::string source = EmbedSource::of(image);
    const std::filesystem::path input = args[0];
    morv::tools::AtomicFile::write(
        args[1], {reinterpret_cast<const uint8_t*>(source.data()), source.size()}, {&input, 1});
    return 0;
}

} // namespace romtool
