/*
 * Scans the text once, counting lines and byte columns and tracking whether it is inside a string,
 * so brackets in string values are skipped. It throws as soon as an opening bracket takes the
 * depth past limit.
 */
#include "morv/tools/JsonNesting.h"

#include "morv/Error.h"

#include <string>

namespace morv::tools {

void JsonNesting::check(std::string_view text, size_t limit) {
    size_t depth = 0;
    size_t line = 1;
    size_t column = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        ++column;
        if (inString) {
            // The byte after a backslash is consumed whatever it is, so \" does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                throw Error("JSON nested deeper than " + std::to_string(limit) +
                            " levels at line " + std::to_string(line) + ", column " +
                            std::to_string(column));
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        // This runs after the byte is counted, so a newline belongs to the line it ends and the
        // next byte gets column 1.
        if (c == '\n') {
            ++line;
            column = 0;
        }
    }
}

} // namespace morv::tools
