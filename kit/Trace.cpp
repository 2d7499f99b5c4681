/*
 * Formats each trace as "source:line: message" and hands it to the installed sink, or, while the
 * sink is empty, writes it to stdout and flushes.
 */
#include "kit/Trace.h"

#include <cstdio>
#include <utility>

namespace kit {

namespace {

TraceSink& currentSink() {
    static TraceSink sink;
    return sink;
}

} // namespace

void trace(std::string_view source, int line, std::string_view message) {
    std::string text;
    text.reserve(source.size() + message.size() + 16);
    text.append(source).append(":").append(std::to_string(line)).append(": ").append(message);
    if (const TraceSink& sink = currentSink()) {
        // A copy is called, so a sink that replaces itself through setTraceSink is not destroyed
        // mid-call.
        TraceSink keep = sink;
        keep(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void traceHere(std::string_view message, const char* file, int line) {
    trace(file, line, message);
}

TraceSink setTraceSink(TraceSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace kit
