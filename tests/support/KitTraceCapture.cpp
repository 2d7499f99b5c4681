/*
 * Installs a trace sink that appends each kit trace line to lines_ for the object's lifetime, and
 * puts the previous sink back on destruction.
 */
#include "tests/support/KitTraceCapture.h"

namespace test {

KitTraceCapture::KitTraceCapture()
    : previous_(kit::setTraceSink([this](const std::string& line) { lines_.push_back(line); })) {}

KitTraceCapture::~KitTraceCapture() {
    kit::setTraceSink(previous_);
}

} // namespace test
