#pragma once

// Storage: the console's string-keyed store. It lives in memory only:
// save() and restore() do nothing. Typed getters fall back to the caller's
// default for a missing or null value; numbers are read across int and float,
// getString gives any value's text, other type mismatches give the default.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace morv::storage {

using Value = std::variant<std::monostate, bool, int32_t, double, std::string>;

class Storage {
public:
    void put(const std::string& key, Value value);
    // The stored value, or null (std::monostate) for a missing key.
    Value get(const std::string& key) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::optional<std::string> getString(const std::string& key,
                                         std::optional<std::string> def = std::nullopt) const;
    std::optional<int32_t> getInt(const std::string& key,
                                  std::optional<int32_t> def = std::nullopt) const;
    std::optional<double> getFloat(const std::string& key,
                                   std::optional<double> def = std::nullopt) const;
    void save() {}
    void restore() {}

    std::map<std::string, Value> data;

private:
    const Value* find(const std::string& key) const;
};

} // namespace morv::storage
