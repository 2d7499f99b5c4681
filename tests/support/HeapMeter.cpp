/*
 * Replaces the global non-aligned operator new and delete with wrappers over malloc and free.
 * While at least one HeapMeter lives, the wrappers add or subtract each block's malloc_usable_size
 * in a shared count and track that count's peak. The usable size can exceed the requested size, so
 * the counts reflect what the allocator reserved. Each new meter zeroes both counts, so meters
 * that overlap share one count, restarted by the newest.
 */
#include "tests/support/HeapMeter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// The number of live meters; counting is on only while it is above zero.
std::atomic<int> meters{0};
std::atomic<int64_t> heldBytes{0};
std::atomic<int64_t> peakBytes{0};

void* allocate(std::size_t size) {
    // malloc(0) may return null, so a zero-size request asks for 1 byte and is not mistaken for
    // failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (meters.load(std::memory_order_relaxed) > 0) {
        const auto bytes = static_cast<int64_t>(malloc_usable_size(block));
        const int64_t now = heldBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        int64_t peak = peakBytes.load(std::memory_order_relaxed);
        // Raises the peak only if `now` beats it. A failed exchange reloads `peak`, and the loop
        // ends once any thread has recorded a value at least as high.
        while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
        }
    }
    return block;
}

void release(void* block) noexcept {
    // Blocks allocated before the counts were zeroed are still subtracted when freed, so held()
    // can drop below zero.
    if (block != nullptr && meters.load(std::memory_order_relaxed) > 0) {
        heldBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)),
                            std::memory_order_relaxed);
    }
    std::free(block);
}

} // namespace

// Every form but the aligned ones, which keep the library's (or the
// sanitizer's) allocator on both sides.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow forms turn bad_alloc into a null result.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}

namespace test {

HeapMeter::HeapMeter() {
    // These run even while another meter is live, restarting its counts too.
    heldBytes = 0;
    peakBytes = 0;
    ++meters;
}

HeapMeter::~HeapMeter() {
    --meters;
}

int64_t HeapMeter::held() const {
    return heldBytes;
}

int64_t HeapMeter::peak() const {
    return peakBytes;
}

} // namespace test
