/*
 * Implements the palette index map. Keys 0..255 go to a dense table that is allocated on first
 * write; all other keys go to a tree. count_ counts distinct mapped keys. Every write, move and
 * move assignment draws a fresh stamp, so two maps never share one.
 */
#include "morv/IndexMap.h"

#include <atomic>
#include <utility>

namespace morv {

// A process-wide atomic counter, so stamps stay unique even across threads. The first stamp handed
// out is 1.
uint64_t IndexMap::nextStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Copies the dense table deeply. stamp_ is not in the list, so the copy draws its own fresh stamp
// from the member initializer.
IndexMap::IndexMap(const IndexMap& other)
    : dense_(other.dense_ ? std::make_unique<Dense>(*other.dense_) : nullptr),
      sparse_(other.sparse_), count_(other.count_) {}

IndexMap::IndexMap(IndexMap&& other) noexcept
    : dense_(std::move(other.dense_)), sparse_(std::move(other.sparse_)),
      count_(std::exchange(other.count_, 0)) {
    // The source is left as an empty map with a stamp of its own.
    other.sparse_.clear();
    other.stamp_ = nextStamp();
}

IndexMap& IndexMap::operator=(IndexMap&& other) noexcept {
    if (this != &other) {
        dense_ = std::move(other.dense_);
        sparse_ = std::move(other.sparse_);
        count_ = std::exchange(other.count_, 0);
        other.sparse_.clear();
        stamp_ = nextStamp();
        other.stamp_ = nextStamp();
    }
    return *this;
}

IndexMap& IndexMap::operator=(const IndexMap& other) {
    if (this != &other) {
        // Copy then move, so this map gets a fresh stamp through the move assignment.
        IndexMap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool IndexMap::has(int32_t key) const {
    // The unsigned cast sends negative keys to the tree: -1 becomes 4294967295, which is not below
    // 256.
    if (static_cast<uint32_t>(key) < kDense) {
        return dense_ && dense_->mapped[static_cast<size_t>(key)];
    }
    return sparse_.count(key) != 0;
}

void IndexMap::arrayWrite(int32_t key, int32_t value) {
    stamp_ = nextStamp();
    if (static_cast<uint32_t>(key) < kDense) {
        if (!dense_) {
            dense_ = std::make_unique<Dense>();
        }
        const auto k = static_cast<size_t>(key);
        if (!dense_->mapped[k]) {
            dense_->mapped[k] = true;
            ++count_;
        }
        dense_->values[k] = value;
        return;
    }
    // insert_or_assign reports true only for a new key, so overwriting a key leaves count_
    // unchanged.
    if (sparse_.insert_or_assign(key, value).second) {
        ++count_;
    }
}

int32_t IndexMap::getSparse(int32_t key) const {
    auto it = sparse_.find(key);
    return it == sparse_.end() ? key : it->second;
}

} // namespace morv
