#pragma once

// Collects the trace lines written while it lives.

#include "morv/Trace.h"

#include <string>
#include <vector>

namespace test {

class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    morv::TraceSink previous_;
};

} // namespace test
