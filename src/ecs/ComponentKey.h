#pragma once

// ComponentKey: a component class's identity, its full dotted class name
// ("ecs.components.Pos"), interned once. Keys compare and hash by identity in
// constant time, so look-ups in a pass never touch the name's text. Each key
// also has a small dense index, which component maps use as a bit position.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ecs {

class ComponentKey {
public:
    // The key of a name; the same name always gives the same key.
    static ComponentKey intern(std::string_view fullName);
    // The key of a component class's name, claimed by that class. A second class
    // claiming the same name raises an error: one name, one class.
    static ComponentKey forClass(std::string_view fullName, const std::type_info& type);

    // The full dotted class name.
    std::string_view name() const;
    // The text after the last ".": "Pos" for "ecs.components.Pos".
    std::string_view shortName() const;
    std::uint32_t index() const { return index_; }

    friend bool operator==(ComponentKey a, ComponentKey b) { return a.entry_ == b.entry_; }
    friend std::strong_ordering operator<=>(ComponentKey a, ComponentKey b) {
        return a.index() <=> b.index();
    }

    // The interned record behind a key; defined (and owned) by the registry.
    struct Entry;

private:
    explicit ComponentKey(const Entry* entry);
    const Entry* entry_;
    // The entry's index, kept here so that look-ups need not reach the entry.
    std::uint32_t index_;
};

// A list of component classes, as systems, queries and components name them.
using ComponentClasses = std::vector<ComponentKey>;

} // namespace ecs

template <>
struct std::hash<ecs::ComponentKey> {
    std::size_t operator()(ecs::ComponentKey key) const noexcept { return key.index(); }
};
