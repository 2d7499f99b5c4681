#pragma once

// romtool's entry: looks the subcommand up in its table and runs it. Every
// failure is reported as one "romtool: " line on err and an exit status;
// nothing escapes as an exception. What a message holds from outside (a
// path, a name, a library's quote of a file) is shown escaped
// (morv/tools/Printable.h).

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace romtool {

// args: the command line without the program name.
using CommandFunction = int (*)(std::span<const std::string> args, std::ostream& out,
                                std::ostream& err);

struct Command {
    std::string_view name;
    std::string_view usage; // the arguments after the name
    std::string_view summary;
    CommandFunction run;
};

// Exit status: 0 success, 1 a failure of the command (such as a rejected
// image), 2 a bad command line.
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

int run(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// "romtool: " + message, on its own line.
int fail(std::ostream& err, std::string_view message, int status = EXIT_FAILED);

} // namespace romtool
