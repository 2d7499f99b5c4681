/*
 * Reads typed keys of one JSON record and turns every failure into a morv::Error that carries the
 * source and a chain of places. inside makes a reader for a nested place that points back to this
 * one, and only where() walks that chain. Each accessor looks the key up through at, checks its
 * type and returns a reference into the record.
 */
#include "src/tiled/RecordReader.h"

#include "morv/Error.h"

using nlohmann::json;

RecordReader::RecordReader(const std::string& source, std::string where, const RecordReader* outer)
    : _source(source), _where(std::move(where)), _outer(outer) {}

RecordReader RecordReader::inside(std::string where) const {
    return RecordReader(_source, std::move(where), this);
}

std::string RecordReader::where() const {
    // Outermost first: an outer "layer 2: " and an inner "object 1: " give "layer 2: object 1: ".
    return (_outer != nullptr ? _outer->where() : "") + _where;
}

void RecordReader::fail(const std::string& what) const {
    throw morv::Error(_source + ": " + where() + what);
}

const json& RecordReader::at(const json& record, const char* key) const {
    const auto it = record.find(key);
    if (it == record.end()) {
        fail(std::string("\"") + key + "\" is missing");
    }
    return *it;
}

const std::string& RecordReader::text(const json& record, const char* key) const {
    const json& v = at(record, key);
    if (!v.is_string()) {
        fail(std::string("\"") + key + "\" must be a text");
    }
    return v.get_ref<const std::string&>();
}

double RecordReader::real(const json& record, const char* key) const {
    const json& v = at(record, key);
    if (!v.is_number()) {
        fail(std::string("\"") + key + "\" must be a number");
    }
    return v.get<double>();
}

int32_t RecordReader::side(const json& record, const char* key, int64_t max) const {
    const json& v = at(record, key);
    // Unsigned and signed integers are checked apart, so a huge unsigned value never converts to a
    // negative int64_t. Floats and other types fail: 0 and 2.5 fail, while 65536 passes against a
    // max of 65536.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() >= 1 &&
                                                   v.get<uint64_t>() <= static_cast<uint64_t>(max)
                      : v.is_number_integer() ? v.get<int64_t>() >= 1 && v.get<int64_t>() <= max
                                              : false;
    if (!fits) {
        fail(std::string("\"") + key + "\" must be a whole number from 1 to " +
             std::to_string(max));
    }
    return static_cast<int32_t>(v.get<int64_t>());
}

const json& RecordReader::list(const json& record, const char* key) const {
    const json& v = at(record, key);
    if (!v.is_array()) {
        fail(std::string("\"") + key + "\" must be a list");
    }
    return v;
}

const json& RecordReader::properties(const json& record) const {
    // A static null, so the returned reference stays valid after the call.
    static const json none;
    const auto it = record.find("properties");
    if (it == record.end() || it->is_null()) {
        return none;
    }
    bool records = it->is_array();
    // Every element must be a record. An empty list passes.
    for (size_t i = 0; records && i < it->size(); ++i) {
        records = (*it)[i].is_object();
    }
    if (!records) {
        fail("\"properties\" must be a list of records");
    }
    return *it;
}
