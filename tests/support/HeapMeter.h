#pragma once

// HeapMeter: what the process allocates through operator new while a meter
// is alive: the bytes held now and at the peak, counted from the meter's
// start. The suites that meter (tests/CMakeLists.txt) build HeapMeter.cpp,
// which replaces the global operator new and delete for it; the other
// suites keep the library's.

#include <cstdint>

namespace test {

class HeapMeter {
public:
    HeapMeter();
    ~HeapMeter();
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;

    // Bytes allocated and not yet freed since the start; blocks that were
    // there before the start count when they are freed.
    int64_t held() const;
    // The most that held() has been.
    int64_t peak() const;
};

} // namespace test
