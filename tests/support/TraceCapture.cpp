/*
 * Installs a sink that appends each trace line to lines_, and puts the previous sink back on
 * destruction.
 */
#include "tests/support/TraceCapture.h"

namespace test {

TraceCapture::TraceCapture()
    : previous_(morv::setTraceSink([this](const std::string& line) { lines_.push_back(line); })) {}

TraceCapture::~TraceCapture() {
    morv::setTraceSink(previous_);
}

} // namespace test
