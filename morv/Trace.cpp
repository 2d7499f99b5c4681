/*
 * Formats each trace line as "source:line: message" and hands it to the installed sink, or writes
 * it to standard output when the sink is empty. A counter counts every call, whichever way the
 * line goes.
 */
#include "morv/Trace.h"

#include <cstdio>
#include <utility>

namespace morv {

namespace {

TraceSink& currentSink() {
    static TraceSink sink;
    return sink;
}

std::uint64_t written = 0;

} // namespace

void trace(std::string_view source, int line, std::string_view message) {
    ++written;
    std::string text;
    text.reserve(source.size() + message.size() + 16);
    text.append(source).append(":").append(std::to_string(line)).append(": ").append(message);
    if (const TraceSink& sink = currentSink()) {
        // Calls a copy, so a sink that replaces itself through setTraceSink is not destroyed while
        // it runs.
        TraceSink keep = sink;
        keep(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::uint64_t traceCount() {
    return written;
}

TraceSink setTraceSink(TraceSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace morv
