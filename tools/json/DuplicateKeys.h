#pragma once

// DuplicateKeys: refuses JSON text in which one object gives a key twice,
// which the JSON library would read as the key's last value. A pass of its
// own over the text, linear in it: the library's parser with a callback walks
// an object's whole parent at each object's end, which made a manifest of
// 65,536 chunks take seconds (minutes under the sanitizers). Text that is not
// JSON passes as far as it goes: the parse that follows says what is wrong.
// Every open object and list takes a frame, so the text's nesting is checked
// first (morv/tools/JsonNesting.h).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class DuplicateKeys {
public:
    // One step from the text's top value to an object within it: the key it
    // is under, or its index in a list (from 0).
    struct Step {
        bool inList = false;
        std::string key;
        size_t index = 0;
    };
    using Path = std::vector<Step>;

    // Raises a morv::Error of what `describe` makes of the first key given
    // twice (unescaped, as the library reads it) and of its object's path.
    static void check(std::string_view text,
                      const std::function<std::string(const Path&, const std::string&)>& describe);
};

} // namespace tools
