#pragma once

// IndexMap: palette index -> palette index, the colour map of every drawing
// operation and a tile map's index map. Reading an unmapped key yields the key.
// Keys 0..255 (every pixel value) live in a dense table so that per-pixel reads
// are an array access; other keys, which only tile numbers use, in a tree.

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

namespace morv {

class IndexMap {
public:
    IndexMap() = default;
    IndexMap(const IndexMap& other);
    IndexMap& operator=(const IndexMap& other);
    IndexMap(IndexMap&& other) noexcept;
    IndexMap& operator=(IndexMap&& other) noexcept;

    static IndexMap _new() { return IndexMap(); }

    int32_t get(int32_t key) const {
        if (static_cast<uint32_t>(key) < kDense) {
            return dense_ && dense_->mapped[static_cast<size_t>(key)]
                       ? dense_->values[static_cast<size_t>(key)]
                       : key;
        }
        return getSparse(key);
    }
    bool has(int32_t key) const;
    void arrayWrite(int32_t key, int32_t value);
    void set(int32_t key, int32_t value) { arrayWrite(key, value); }
    bool empty() const { return count_ == 0; }
    // Changes with every write, and no two maps ever show the same one: an
    // unchanged stamp is the very same map with the very same entries.
    uint64_t stamp() const { return stamp_; }

private:
    static constexpr uint32_t kDense = 256;
    struct Dense {
        std::array<int32_t, kDense> values{};
        std::bitset<kDense> mapped;
    };

    int32_t getSparse(int32_t key) const;
    static uint64_t nextStamp();

    std::unique_ptr<Dense> dense_;
    std::map<int32_t, int32_t> sparse_;
    size_t count_ = 0;
    uint64_t stamp_ = nextStamp();
};

} // namespace morv
