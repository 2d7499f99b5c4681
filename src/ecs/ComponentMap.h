#pragma once

// ComponentMap: components by class key, at most one per key, kept in the order
// they were first stored. An entity holds a handful of components, so a flat
// list beats a hash map; for the first 64 keys a bit mask answers `contains`
// and a table of places finds the entry without a scan, which is what
// membership tests and the systems' look-ups ask.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"

#include <array>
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
    // A place too far for the table: the entry lies at or beyond it.
    static constexpr std::uint8_t FAR = 255;

    // The position of the entry under the key, or size() when there is none.
    std::size_t position(ComponentKey key) const {
        const std::uint32_t index = key.index();
        std::size_t i = 0;
        if (index < MASK_BITS) {
            if ((lowMask_ >> index & 1u) == 0) {
                return entries_.size();
            }
            i = places_[index];
            if (i != FAR) {
                return i;
            }
        }
        while (i < entries_.size() && entries_[i].key != key) {
            ++i;
        }
        return i;
    }
    // Writes the places of the entries from `from` on.
    void placeFrom(std::size_t from);

    std::vector<Entry> entries_;
    std::uint64_t lowMask_ = 0;
    // For a key of index i < 64 that is stored: its entry's position, or FAR.
    std::array<std::uint8_t, MASK_BITS> places_{};
};

} // namespace ecs
