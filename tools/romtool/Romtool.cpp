/*
 * Dispatches romtool's command line. `run` matches the first argument against the table of
 * subcommands and calls the match with the rest. Any exception the command throws becomes one
 * "romtool: " line on err and status 1. An empty or unknown command prints the usage text to err
 * and returns 2.
 */
#include "tools/romtool/Romtool.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/romtool/EmbedCommand.h"
#include "tools/romtool/InfoCommand.h"
#include "tools/romtool/PackCommand.h"

#include <exception>
#include <ostream>

namespace romtool {

namespace {

// One line per subcommand.
constexpr Command COMMANDS[] = {
    {"info", "[--raw] FILE", "print what the image FILE holds as JSON (--raw: not zlib-wrapped)",
     runInfo},
    {"pack", "[--raw] MANIFEST OUT",
     "pack the sources that MANIFEST lists into the image OUT (--raw: not zlib-wrapped)", runPack},
    {"embed", "IMAGE OUT", "write OUT, the C++ source that compiles the image IMAGE into a program",
     runEmbed},
};

void printUsage(std::ostream& err) {
    err << "usage:\n";
    for (const Command& c : COMMANDS) {
        err << "  romtool " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
}

} // namespace

int fail(std::ostream& err, std::string_view message, int status) {
    err << "romtool: " << message << '\n';
    return status;
}

int run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        printUsage(err);
        return EXIT_USAGE;
    }
    for (const Command& c : COMMANDS) {
        if (args[0] == c.name) {
            try {
                // subspan(1) drops the command name, so each command sees only its own arguments.
                return c.run(args.subspan(1), out, err);
            } catch (const morv::Error& e) {
                // Its texts show what comes from outside escaped already.
                return fail(err, e.what());
            } catch (const std::exception& e) {
                // Other exceptions' texts may carry outside bytes, so they are escaped before
                // printing.
                return fail(err, morv::tools::printable(e.what()));
            }
        }
    }
    // The unknown name is escaped before it is echoed; the usage list follows the error line.
    fail(err, "unknown command: " + morv::tools::printable(args[0]), EXIT_USAGE);
    printUsage(err);
    return EXIT_USAGE;
}

} // namespace romtool
