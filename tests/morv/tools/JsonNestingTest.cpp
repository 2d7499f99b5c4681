#include "morv/tools/JsonNesting.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morv::tools::JsonNesting;

std::string deepArrays(size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonNesting, CountsTheBracketsOutsideStringsAndNamesTheFirstTooDeep) {
    const struct {
        std::string text;
        size_t limit;
        std::string error;
    } cases[] = {
        {"1", 0, "no error"},
        {"[]", 0, "JSON nested deeper than 0 levels at line 1, column 1"},
        {R"({"a": [1, {"b": []}]})", 4, "no error"},
        {R"({"a": [1, {"b": []}]})", 3, "JSON nested deeper than 3 levels at line 1, column 17"},
        // Brackets in strings do not count, whatever their escapes.
        {R"(["[[[", "{{"])", 1, "no error"},
        {R"(["\"[[", "\\"])", 1, "no error"},
        // An escaped backslash ends no string: the bracket after the string counts.
        {R"(["\\", [[]]])", 2, "JSON nested deeper than 2 levels at line 1, column 9"},
        // Siblings are as deep as one of them.
        {"[[], [], {}]", 2, "no error"},
        {"[\n  [\n  ]\n, [[\n]]]", 2, "JSON nested deeper than 2 levels at line 4, column 4"},
        // Closing brackets without an opening one never lower the count below 0.
        {"]]}[[", 1, "JSON nested deeper than 1 levels at line 1, column 5"},
        {deepArrays(64), 64, "no error"},
        {deepArrays(65), 64, "JSON nested deeper than 64 levels at line 1, column 65"},
        // As deep as a map made to exhaust the stack: one pass, no recursion.
        {deepArrays(200000), 64, "JSON nested deeper than 64 levels at line 1, column 65"},
        {"\"" + std::string(200000, '[') + "\"", 0, "no error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::errorOf([&] { JsonNesting::check(c.text, c.limit); }), c.error)
            << c.text.substr(0, 80);
    }
}

} // namespace
