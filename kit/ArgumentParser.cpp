/*
 * Scans the arguments for ones starting "--window-", splits the rest at the first "=" and hands
 * the name and value to WindowAttributes::set. Each result other than OK becomes a trace line
 * naming the argument and the reason, and the attribute is left to set.
 */
#include "kit/ArgumentParser.h"

#include "kit/Trace.h"

#include <string_view>

namespace kit {

namespace {

constexpr std::string_view PREFIX = "--window-";

void ignored(const std::string& argument, std::string_view reason) {
    traceHere("Ignored argument \"" + argument + "\": " + std::string(reason));
}

} // namespace

void parseArguments(WindowAttributes& attributes, std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        const std::string_view text = argument;
        if (!text.starts_with(PREFIX)) {
            continue;
        }
        const std::string_view rest = text.substr(PREFIX.size());
        // Only the first "=" splits, so the value may itself contain "=": "--window-title=a=b"
        // gives name "title" and value "a=b", while "--window-=x" passes an empty name to set.
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            ignored(argument, "no value");
            continue;
        }
        switch (attributes.set(rest.substr(0, equals), rest.substr(equals + 1))) {
        case WindowAttributes::SetResult::OK:
            break;
        case WindowAttributes::SetResult::UNKNOWN_NAME:
            ignored(argument, "unknown window attribute");
            break;
        case WindowAttributes::SetResult::MALFORMED:
            ignored(argument, "malformed value");
            break;
        case WindowAttributes::SetResult::OUT_OF_RANGE:
            ignored(argument, "out of range");
            break;
        }
    }
}

} // namespace kit
