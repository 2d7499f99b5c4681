#pragma once

// JsonNesting: how deeply JSON text nests its arrays and objects, found in one
// pass over the brackets outside strings, without parsing. A reader of outside
// JSON checks it first: the JSON library copies, compares and prints values
// recursively, so a document nested deep enough would exhaust the stack.
//
// For text that parses, the depth is exactly that of the parsed document; for
// text that does not, at least that of the part the parser reads before its
// error.

#include <cstddef>
#include <string_view>

namespace morv::tools {

class JsonNesting {
public:
    // Raises "JSON nested deeper than <limit> levels at line <l>, column <c>",
    // naming the bracket that opens the first level too many (lines and
    // columns from 1, columns in bytes), when the text nests deeper than limit.
    static void check(std::string_view text, size_t limit);
};

} // namespace morv::tools
