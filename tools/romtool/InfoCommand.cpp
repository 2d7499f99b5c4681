#include "tools/romtool/InfoCommand.h"

#include "tools/romtool/ImageFile.h"
#include "tools/romtool/RomJson.h"
#include "tools/romtool/Romtool.h"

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
    const auto rom = readRom(*file, readImageFile(*file), !raw);
    out << dumpJson(describeRom(*rom)) << '\n';
    return 0;
}

} // namespace romtool
