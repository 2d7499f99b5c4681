/*
 * Interns component class names in a process-wide registry and hands out keys that point at the
 * interned entries. intern finds or adds an entry, derives its short name and gives it the next
 * index in order of first use. forClass also binds the entry to one C++ type and rejects a second
 * type under the same name.
 */
#include "src/ecs/ComponentKey.h"

#include "morv/Error.h"

#include <map>
#include <memory>
#include <string>

namespace ecs {

struct ComponentKey::Entry {
    std::string name;
    std::string_view shortName;
    std::uint32_t index = 0;
    const std::type_info* type = nullptr;
};

namespace {

using Registry = std::map<std::string, std::unique_ptr<ComponentKey::Entry>, std::less<>>;

// Never destroyed, so keys stay valid even in other objects' static destructors.
Registry& registry() {
    static Registry& entries = *new Registry;
    return entries;
}

} // namespace

ComponentKey ComponentKey::intern(std::string_view fullName) {
    auto& entries = registry();
    if (auto found = entries.find(fullName); found != entries.end()) {
        return ComponentKey(found->second.get());
    }
    auto entry = std::make_unique<Entry>();
    entry->name = std::string(fullName);
    // The short name views the entry's own string, which does not move because the entry lives on
    // the heap behind its unique_ptr.
    const std::string_view name = entry->name;
    const std::size_t dot = name.rfind('.');
    entry->shortName = dot == std::string_view::npos ? name : name.substr(dot + 1);
    // Indexes count up from 0 in order of first interning, so the third distinct name gets 2.
    entry->index = static_cast<std::uint32_t>(entries.size());
    const Entry* raw = entry.get();
    // The map key is copied from entry->name before the pointer is moved, so both stay valid.
    entries.emplace(entry->name, std::move(entry));
    return ComponentKey(raw);
}

ComponentKey ComponentKey::forClass(std::string_view fullName, const std::type_info& type) {
    const ComponentKey key = intern(fullName);
    auto* entry = const_cast<Entry*>(key.entry_);
    if (entry->type == nullptr) {
        entry->type = &type;
    } else if (*entry->type != type) {
        throw morv::Error("Two component classes share the name " + entry->name);
    }
    return key;
}

std::string_view ComponentKey::name() const {
    return entry_->name;
}
std::string_view ComponentKey::shortName() const {
    return entry_->shortName;
}
// The key keeps the entry's index alongside the pointer.
ComponentKey::ComponentKey(const Entry* entry) : entry_(entry), index_(entry->index) {}

} // namespace ecs
