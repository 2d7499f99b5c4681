/*
 * Runs romtool info: parses the arguments, reads and parses the image, then writes its JSON
 * description. Each kind of failure becomes a morv::Error that starts with the escaped file name.
 */
#include "tools/romtool/InfoCommand.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/romtool/ImageFile.h"
#include "tools/romtool/RomJson.h"
#include "tools/romtool/Romtool.h"

#include <exception>
#include <new>
#include <ostream>

namespace romtool {

int runInfo(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    bool raw = false;
    const std::string* file = nullptr;
    for (const std::string& arg : args) {
        if (arg == "--raw") {
            raw = true;
        } else if (file == nullptr && !(arg.size() > 1 && arg[0] == '-')) {
            file = &arg;
        } else {
            return fail(err, "usage: romtool info [--raw] FILE", EXIT_USAGE);
        }
    }
    if (file == nullptr) {
        return fail(err, "usage: romtool info [--raw] FILE", EXIT_USAGE);
    }
    // Every error names the file: the reader's already do.
    const std::string shown = morv::tools::printable(*file);
    std::shared_ptr<morv::Rom> rom;
    try {
        rom = readRom(*file, readImageFile(*file), !raw);
    } catch (const morv::Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw morv::Error(shown + ": out of memory reading the image");
    } catch (const std::exception& e) {
        // Other exceptions' texts are escaped before the file name is put in front.
        throw morv::Error(shown + ": " + morv::tools::printable(e.what()));
    }
    try {
        writeRomJson(*rom, out);
    } catch (const std::exception& e) {
        // Write failures and memory errors from writeRomJson arrive here and get the file name in
        // front.
        throw morv::Error(shown + ": " + e.what());
    }
    return 0;
}

} // namespace romtool
