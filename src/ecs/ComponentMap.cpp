/*
 * Keeps components in an entry list in first-stored order. For keys of index below 64, set and
 * erase keep the bit mask and the place table in step with that list, and position() reads them
 * before it scans. An entry at position 300 is placed as FAR, so its scan starts at 255.
 */
#include "src/ecs/ComponentMap.h"

#include <utility>

namespace ecs {

std::shared_ptr<Component> ComponentMap::get(ComponentKey key) const {
    const std::size_t i = position(key);
    return i < entries_.size() ? entries_[i].component : nullptr;
}

bool ComponentMap::contains(ComponentKey key) const {
    const std::uint32_t index = key.index();
    if (index < MASK_BITS) {
        return (lowMask_ >> index & 1u) != 0;
    }
    return position(key) < entries_.size();
}

void ComponentMap::set(ComponentKey key, std::shared_ptr<Component> component) {
    const std::size_t i = position(key);
    if (i < entries_.size()) {
        // The replaced component is released once the map is consistent again.
        entries_[i].component.swap(component);
        return;
    }
    entries_.push_back({key, std::move(component)});
    if (key.index() < MASK_BITS) {
        lowMask_ |= std::uint64_t{1} << key.index();
        // Only the new last entry needs a place; keys of index 64 or more are always found by
        // scanning.
        placeFrom(entries_.size() - 1);
    }
}

bool ComponentMap::erase(ComponentKey key) {
    const std::size_t i = position(key);
    if (i == entries_.size()) {
        return false;
    }
    // Held until return, so the component is destroyed only after the entry list, mask and places
    // agree again.
    const std::shared_ptr<Component> removed = std::move(entries_[i].component);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (key.index() < MASK_BITS) {
        lowMask_ &= ~(std::uint64_t{1} << key.index());
    }
    // Erasing shifts every later entry down by one, so their places are rewritten from i on.
    placeFrom(i);
    return true;
}

void ComponentMap::placeFrom(std::size_t from) {
    for (std::size_t i = from; i < entries_.size(); ++i) {
        const std::uint32_t index = entries_[i].key.index();
        if (index < MASK_BITS) {
            places_[index] = static_cast<std::uint8_t>(i < FAR ? i : FAR);
        }
    }
}

} // namespace ecs
