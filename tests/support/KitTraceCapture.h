#pragma once

// Collects kit's trace lines written while it lives.

#include "kit/Trace.h"

#include <string>
#include <vector>

namespace test {

class KitTraceCapture {
public:
    KitTraceCapture();
    ~KitTraceCapture();
    KitTraceCapture(const KitTraceCapture&) = delete;
    KitTraceCapture& operator=(const KitTraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    kit::TraceSink previous_;
};

} // namespace test
