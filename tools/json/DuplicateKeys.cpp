/*
 * Walks JSON text with the library's SAX interface and raises an error at the first key that an
 * object gives twice. Each open object or array pushes a frame, and its end pops it. An object's
 * frame holds the keys seen so far and the latest one, and an array's frame counts its elements.
 * When a key repeats, the frames are turned into a path from the top value down to that object and
 * passed to the caller's describe function. Text that is not JSON makes the walk stop quietly.
 */
#include "tools/json/DuplicateKeys.h"

#include "morv/Error.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace tools {

namespace {

using nlohmann::json;

class Keys : public nlohmann::json_sax<json> {
public:
    explicit Keys(
        const std::function<std::string(const DuplicateKeys::Path&, const std::string&)>& describe)
        : _describe(describe) {}

    // A scalar value only matters as the next element of an enclosing list.
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        enter(true);
        return true;
    }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override {
        enter(false);
        return true;
    }
    bool end_array() override { return leave(); }
    bool key(string_t& key) override {
        // set::insert reports false when the key is already there. Because each object has its own
        // set, the same key in two sibling objects passes.
        if (!_frames.back().keys.insert(key).second) {
            throw morv::Error(_describe(path(), key));
        }
        // The latest key is recorded so path() can name the step into a nested value.
        _frames.back().lastKey = key;
        return true;
    }
    // Text that is not JSON: the parse that follows says what is wrong.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false stops sax_parse early, and check then returns without raising anything.
        return false;
    }

private:
    // An open object or list: an object's keys so far, a list's elements.
    struct Frame {
        bool object = false;
        std::set<std::string> keys;
        std::string lastKey;
        size_t elements = 0;
    };

    bool value() {
        if (!_frames.empty() && !_frames.back().object) {
            ++_frames.back().elements;
        }
        return true;
    }

    bool leave() {
        // This relies on the parser pairing every end with a start, so the stack is never empty
        // here.
        _frames.pop_back();
        return true;
    }

    void enter(bool object) {
        // A nested object or list counts as an element of the list around it before its own frame
        // is pushed. Its index is therefore elements - 1.
        if (!_frames.empty() && !_frames.back().object) {
            ++_frames.back().elements;
        }
        Frame frame;
        frame.object = object;
        _frames.push_back(std::move(frame));
    }

    // The innermost open object's place: each frame's step within its parent.
    DuplicateKeys::Path path() const {
        DuplicateKeys::Path steps;
        // Each frame below the top gets one step, taken from its parent. For
        // {"a":[1,{"b":1,"b":2}]} the frames are object, list, object, and the path is key "a"
        // followed by index 1.
        for (size_t i = 1; i < _frames.size(); ++i) {
            const Frame& parent = _frames[i - 1];
            DuplicateKeys::Step step;
            step.inList = !parent.object;
            if (parent.object) {
                step.key = parent.lastKey;
            } else {
                step.index = parent.elements - 1;
            }
            steps.push_back(std::move(step));
        }
        return steps;
    }

    // Only a reference is held, so the function must outlive this handler, as it does within
    // check.
    const std::function<std::string(const DuplicateKeys::Path&, const std::string&)>& _describe;
    std::vector<Frame> _frames;
};

} // namespace

void DuplicateKeys::check(
    std::string_view text,
    const std::function<std::string(const Path&, const std::string&)>& describe) {
    Keys keys(describe);
    // The parse result is not checked: only a repeated key raises an error here.
    json::sax_parse(text, &keys);
}

} // namespace tools
