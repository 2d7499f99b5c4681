#pragma once

// RecordReader: reads the keys of one record of a Tiled file read from outside
// (the map, a layer, an object), each of the type the reader needs; every
// error names the file and the place in it. A reader of a place inside
// another keeps a pointer to the outer one, which must outlive it, so that
// naming a place copies nothing until an error is raised.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class RecordReader {
public:
    // source: the file as errors name it; where: the place, such as "layer 2: ".
    RecordReader(const std::string& source, std::string where, const RecordReader* outer = nullptr);

    RecordReader inside(std::string where) const;
    // The places from the outermost in, such as "layer 2: object 1: ".
    std::string where() const;
    // Raises "<source>: <where><what>".
    [[noreturn]] void fail(const std::string& what) const;

    const nlohmann::json& at(const nlohmann::json& record, const char* key) const;
    const std::string& text(const nlohmann::json& record, const char* key) const;
    double real(const nlohmann::json& record, const char* key) const;
    // A whole number from 1 to max (at most INT32_MAX).
    int32_t side(const nlohmann::json& record, const char* key, int64_t max) const;
    const nlohmann::json& list(const nlohmann::json& record, const char* key) const;
    // The record's "properties", null when it has none; a list of records otherwise.
    const nlohmann::json& properties(const nlohmann::json& record) const;

private:
    const std::string& _source;
    std::string _where;
    const RecordReader* _outer;
};
