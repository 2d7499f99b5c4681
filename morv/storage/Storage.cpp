/*
 * Keeps values in the public data map and answers typed reads of them. Every read goes through
 * find, which hides missing keys and stored nulls alike, so a key put with std::monostate reads as
 * absent everywhere.
 */
#include "morv/storage/Storage.h"

#include "morv/Arith.h"
#include "morv/geom/Vec.h"

namespace morv::storage {

void Storage::put(const std::string& key, Value value) {
    data[key] = std::move(value);
}

Value Storage::get(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : Value{};
}

const Value* Storage::find(const std::string& key) const {
    auto it = data.find(key);
    // A null stored by put counts as missing, so get returns null and each typed getter returns
    // its default for it.
    if (it == data.end() || std::holds_alternative<std::monostate>(it->second)) {
        return nullptr;
    }
    return &it->second;
}

bool Storage::getBool(const std::string& key, bool def) const {
    const Value* v = find(key);
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : def;
}

std::optional<std::string> Storage::getString(const std::string& key,
                                              std::optional<std::string> def) const {
    const Value* v = find(key);
    if (!v) {
        return def;
    }
    if (const auto* s = std::get_if<std::string>(v)) {
        return *s;
    }
    if (const auto* i = std::get_if<int32_t>(v)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(v)) {
        return geom::formatFloat(*d);
    }
    // find excludes null and the branches above handle every other alternative, so only bool can
    // remain here.
    return std::get<bool>(*v) ? "true" : "false";
}

std::optional<int32_t> Storage::getInt(const std::string& key, std::optional<int32_t> def) const {
    const Value* v = find(key);
    if (v) {
        if (const auto* i = std::get_if<int32_t>(v)) {
            return *i;
        }
        if (const auto* d = std::get_if<double>(v)) {
            // A double is converted through toInt; a string or a bool falls through to the
            // default.
            return toInt(*d);
        }
    }
    return def;
}

std::optional<double> Storage::getFloat(const std::string& key, std::optional<double> def) const {
    const Value* v = find(key);
    if (v) {
        if (const auto* d = std::get_if<double>(v)) {
            return *d;
        }
        if (const auto* i = std::get_if<int32_t>(v)) {
            // Every int32_t fits a double exactly, so an int stored as 7 reads as 7.0.
            return *i;
        }
    }
    return def;
}

} // namespace morv::storage
