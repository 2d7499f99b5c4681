#pragma once

// ComponentMap: components by class key, at most one per key, kept in the order
// they were first stored. An entity holds a handful of components, so a flat
// list beats a hash map; a bit mask over the first 64 keys answers `contains`
// without a scan, which is what membership tests ask.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ecs {

class ComponentMap {
public:
    struct Entry {
        ComponentKey key;
        std::shared_ptr<Component> component;
    };

    // Null when there is none under the key.
    std::shared_ptr<Component> get(ComponentKey key) const;
    // The same without taking a share, for tight loops that only look: valid
    // until the entry is replaced or erased.
    Component* peek(ComponentKey key) const {
        const std::size_t i = position(key);
        return i < entries_.size() ? entries_[i].component.get() : nullptr;
    }
    bool contains(ComponentKey key) const;
    // Stores the component under the key, replacing any other stored there.
    void set(ComponentKey key, std::shared_ptr<Component> component);
    // Whether there was one to remove.
    bool erase(ComponentKey key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

    // Bit i is set when a component under the key of index i (i < 64) is stored.
    std::uint64_t lowMask() const { return lowMask_; }

    static constexpr std::uint32_t MASK_BITS = 64;

private:
    // The position of the entry under the key, or size() when there is none.
    std::size_t position(ComponentKey key) const {
        const std::uint32_t index = key.index();
        if (index < MASK_BITS && (lowMask_ >> index & 1u) == 0) {
            return entries_.size();
        }
        std::size_t i = 0;
        while (i < entries_.size() && entries_[i].key != key) {
            ++i;
        }
        return i;
    }

    std::vector<Entry> entries_;
    std::uint64_t lowMask_ = 0;
};

} // namespace ecs
