// Reads the JSON form of a recipe. Every field is checked against its range,
// and unknown fields and fields given twice (JSON would keep the last) are
// refused, so a typing slip in a recipe is an error, not a silently different
// sound. What an error quotes of the recipe has its
// control characters escaped, so that it cannot reach a terminal as such.

#include "tools/synth/Recipe.h"

#include "morv/Error.h"
#include "morv/tools/JsonNesting.h"
#include "morv/tools/Printable.h"
#include "tools/json/DuplicateKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

namespace tools::synth {

namespace {

using nlohmann::json;

// A recipe nests 5 levels deep (its pairs of a curve in its layers); deeper
// text is refused before it is parsed, since values are printed recursively.
constexpr size_t MAX_NESTING = 16;

// Prints a bound with the stream's default precision, so 1e-3 shows as 0.001 and 96000 as 96000.
std::string show(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A value of the recipe as a message quotes it: a text escaped as outside
// text is, anything else as JSON of plain ASCII.
std::string shown(const json& value) {
    if (value.is_string()) {
        return morv::tools::printableQuoted(value.get_ref<const std::string&>());
    }
    return value.dump(-1, ' ', true);
}

// Every parse error passes through here. An empty path, the root, leaves the message without a
// prefix.
[[noreturn]] void fail(const std::string& path, const std::string& message) {
    throw morv::Error(path.empty() ? message : path + ": " + message);
}

// "layers[0].env.attack: is given twice", the keys escaped.
std::string givenTwice(const DuplicateKeys::Path& path, const std::string& key) {
    // List steps add "[i]" with no dot, object steps are joined with dots, and the repeated key
    // ends the path.
    std::string at;
    for (const DuplicateKeys::Step& step : path) {
        if (step.inList) {
            at += "[" + std::to_string(step.index) + "]";
        } else {
            at += (at.empty() ? "" : ".") + morv::tools::printable(step.key);
        }
    }
    at += (at.empty() ? "" : ".") + morv::tools::printable(key);
    return at + ": is given twice";
}

// All numeric fields share this check. A non-number is refused before conversion, and the test is
// negated so that anything not inside the closed range fails.
double number(const json& value, const std::string& path, double min, double max) {
    if (!value.is_number()) {
        fail(path, "must be a number");
    }
    double v = value.get<double>();
    if (!(v >= min && v <= max)) {
        fail(path, "must be between " + show(min) + " and " + show(max));
    }
    return v;
}

// The fields of one JSON object; `finish` refuses any field nobody asked for.
class Fields {
public:
    // A non-object is refused at once, so later lookups can rely on it. object_ is kept by
    // reference, so the json must outlive this Fields.
    Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) {
            fail(path_, "must be an object");
        }
    }

    std::string pathOf(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }

    // The key is marked as asked for even when it is absent. finish then reports only keys the
    // parser never looked up, not optional keys left out.
    const json* find(const std::string& key) {
        seen_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    const json& require(const std::string& key) {
        const json* value = find(key);
        if (value == nullptr) {
            fail(pathOf(key), "is required");
        }
        return *value;
    }

    double number(const std::string& key, double fallback, double min, double max) {
        const json* value = find(key);
        return value == nullptr ? fallback : synth::number(*value, pathOf(key), min, max);
    }

    // Called last in each parse function, after every accepted field has been looked up; called
    // earlier, it would reject fields not yet read.
    void finish() const {
        for (const auto& item : object_.items()) {
            if (!seen_.count(item.key())) {
                fail(pathOf(morv::tools::printable(item.key())), "unknown field");
            }
        }
    }

private:
    const json& object_;
    std::string path_;
    std::set<std::string> seen_;
};

// Matching is exact and case-sensitive. A non-string skips the loop and reaches the failure with
// its JSON shown.
Wave parseWave(const json& value, const std::string& path) {
    static const std::pair<const char*, Wave> names[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
        {"saw", Wave::Saw},   {"noise", Wave::Noise},   {"brown", Wave::Brown},
    };
    if (value.is_string()) {
        for (const auto& [name, wave] : names) {
            if (value.get<std::string>() == name) {
                return wave;
            }
        }
    }
    fail(path, "unknown wave " + shown(value) + " (sine, square, triangle, saw, noise, brown)");
}

Glide parseGlide(const json& value, const std::string& path) {
    // Comparing the json to a string literal is false for any non-string, so numbers and arrays
    // also reach the failure.
    if (value == "linear") {
        return Glide::Linear;
    }
    if (value == "exp") {
        return Glide::Exponential;
    }
    if (value == "step") {
        return Glide::Step;
    }
    fail(path, "unknown glide " + shown(value) + " (linear, exp, step)");
}

// A number (constant) or an array of [time, value] pairs with times that never
// decrease, each within the layer.
Curve parseCurve(const json& value, const std::string& path, double length, double maxValue) {
    // A bare number becomes one point at time 0, which Curve::at holds for the whole layer.
    Curve curve;
    if (value.is_number()) {
        // Every curve value is at least 1e-3, so the exponential glide's ratio b/a stays finite
        // and positive.
        curve.points.push_back({0, number(value, path, 1e-3, maxValue)});
        return curve;
    }
    if (!value.is_array() || value.empty()) {
        fail(path, "must be a number or a non-empty array of [time, value] pairs");
    }
    for (size_t i = 0; i < value.size(); ++i) {
        std::string at = path + "[" + std::to_string(i) + "]";
        const json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2) {
            fail(at, "must be a [time, value] pair");
        }
        Point p{number(pair[0], at + "[0]", 0, length),
                number(pair[1], at + "[1]", 1e-3, maxValue)};
        // Equal times are accepted and give an instant jump; only a step back in time is refused.
        if (!curve.points.empty() && p.time < curve.points.back().time) {
            fail(at, "times must not decrease");
        }
        curve.points.push_back(p);
    }
    return curve;
}

Envelope parseEnvelope(const json& value, const std::string& path) {
    Fields f(value, path);
    Envelope env;
    env.attack = f.number("attack", env.attack, 0, MAX_DURATION);
    env.decay = f.number("decay", env.decay, 0, MAX_DURATION);
    env.sustain = f.number("sustain", env.sustain, 0, 1);
    env.release = f.number("release", env.release, 0, MAX_DURATION);
    env.curve = f.number("curve", env.curve, 0.1, 10);
    f.finish();
    return env;
}

Vibrato parseVibrato(const json& value, const std::string& path) {
    Fields f(value, path);
    Vibrato vibrato;
    vibrato.rate = f.number("rate", 0, 0, 100);
    vibrato.depth = f.number("depth", 0, 0, 1);
    f.finish();
    return vibrato;
}

Layer parseLayer(const json& value, const std::string& path, const Recipe& recipe) {
    Fields f(value, path);
    Layer layer;
    layer.wave = parseWave(f.require("wave"), f.pathOf("wave"));
    // start ends 1 ms short of the duration, so every layer has at least 1 ms of room.
    layer.start = f.number("start", 0, 0, recipe.duration - 1e-3);
    // The slack lets "start" + "length" equal "duration" despite rounding.
    double room = recipe.duration - layer.start;
    // length defaults to the rest of the sound, and the min trims the 1e-9 slack back off. E.g.
    // duration 1 and start 0.3 give room 0.7, so a length of 0.7 passes even if the sum rounds a
    // hair above 1.
    layer.length = std::min(room, f.number("length", room, 1e-3, room + 1e-9));
    double nyquist = recipe.rate / 2.0;

    // Both keys are looked up before any check, so finish treats them as known whichever branch
    // runs.
    const json* freq = f.find("freq");
    const json* glide = f.find("glide");
    if (layer.wave == Wave::Brown && freq != nullptr) {
        fail(f.pathOf("freq"), "a brown noise has no frequency");
    }
    if (freq != nullptr) {
        // A noise's hold rate may reach the sample rate, a new value every sample, while a tone
        // stops at Nyquist. At 44100 Hz the limits are 44100 and 22050.
        double maxFreq = layer.wave == Wave::Noise ? recipe.rate : nyquist;
        layer.freq = parseCurve(*freq, f.pathOf("freq"), layer.length, maxFreq);
    } else if (layer.wave != Wave::Noise && layer.wave != Wave::Brown) {
        fail(f.pathOf("freq"), "is required for a tone");
    }
    if (glide != nullptr) {
        layer.freq.glide = parseGlide(*glide, f.pathOf("glide"));
    }

    layer.duty = f.number("duty", layer.duty, 0.01, 0.99);
    if (const json* v = f.find("vibrato")) {
        layer.vibrato = parseVibrato(*v, f.pathOf("vibrato"));
    }
    if (const json* v = f.find("env")) {
        layer.env = parseEnvelope(*v, f.pathOf("env"));
    }
    if (const json* v = f.find("lowpass")) {
        // Filter cut-offs are capped at Nyquist, and their times at the layer's length.
        layer.lowpass = parseCurve(*v, f.pathOf("lowpass"), layer.length, nyquist);
    }
    if (const json* v = f.find("highpass")) {
        layer.highpass = parseCurve(*v, f.pathOf("highpass"), layer.length, nyquist);
    }
    layer.gain = f.number("gain", layer.gain, 0, 10);
    f.finish();
    return layer;
}

} // namespace

Recipe parseRecipe(std::string_view text) {
    // Nesting is checked on the raw text first, so an over-deep document is refused before it is
    // parsed.
    morv::tools::JsonNesting::check(text, MAX_NESTING);
    json root;
    try {
        // Duplicates are searched for in the text, before json::parse collapses them to the last
        // value.
        DuplicateKeys::check(text, givenTwice);
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's message starts with its own exception id in brackets,
        // and quotes what it read last as it was.
        std::string detail = e.what();
        // Drops the bracketed exception id up to and including "] "; if that mark is missing, the
        // whole message is kept.
        size_t close = detail.find("] ");
        fail("", "invalid JSON: " + morv::tools::printable(close == std::string::npos
                                                               ? detail
                                                               : detail.substr(close + 2)));
    } catch (const json::out_of_range& e) {
        // "number overflow parsing '1e400'": the number is what it quotes.
        const std::string detail = e.what();
        // With fewer than two quotes, open and end are equal (both npos, or the same quote), so
        // the number shown is empty.
        const size_t open = detail.find('\'');
        const size_t end = detail.rfind('\'');
        const std::string number =
            open < end ? detail.substr(open + 1, end - open - 1) : std::string();
        fail("", "the number " + morv::tools::printable(number) + " is out of a double's range");
    }
    if (!root.is_object()) {
        fail("", "a recipe must be a JSON object");
    }
    Fields f(root, "");
    Recipe recipe;
    const json& bits = f.require("bits");
    // A non-numeric json never equals 8 or 16. A float such as 8.0 compares equal and is then read
    // as the int 8.
    if (bits != 8 && bits != 16) {
        fail("bits", "must be 8 or 16");
    }
    recipe.bits = bits.get<int>();
    const json& rate = f.require("rate");
    // The integer-type test comes first, so 44100.5 is refused rather than truncated by the cast
    // below.
    if (!rate.is_number_integer()) {
        fail("rate", "must be a whole number of hertz");
    }
    recipe.rate = static_cast<int>(number(rate, "rate", 8000, 96000));
    recipe.duration = number(f.require("duration"), "duration", 1e-3, MAX_DURATION);
    if (const json* seed = f.find("seed")) {
        // nlohmann keeps a non-negative integer as unsigned, so negative and fractional seeds fail
        // here.
        if (!seed->is_number_unsigned()) {
            fail("seed", "must be a whole number, 0 or more");
        }
        recipe.seed = seed->get<uint64_t>();
    }
    recipe.peak = f.number("peak", recipe.peak, 0.01, 1);
    // A fade may last the whole sound but no longer.
    recipe.fadeIn = f.number("fade_in", recipe.fadeIn, 0, recipe.duration);
    recipe.fadeOut = f.number("fade_out", recipe.fadeOut, 0, recipe.duration);

    const json& layers = f.require("layers");
    if (!layers.is_array() || layers.empty()) {
        fail("layers", "must be a non-empty array");
    }
    // Checking the count first keeps the product below small: at most 960,000 samples times 64
    // layers.
    if (layers.size() > MAX_LAYERS) {
        fail("layers", std::to_string(layers.size()) + " layers, more than the " +
                           std::to_string(MAX_LAYERS) + " a recipe may mix");
    }
    // E.g. 10 s at 44100 Hz is 441,000 samples. 38 layers make 16,758,000, within 2^24 =
    // 16,777,216, while 39 make 17,199,000 and are refused.
    if (recipe.sampleCount() * layers.size() > MAX_LAYER_SAMPLES) {
        fail("layers", std::to_string(layers.size()) + " layers of " +
                           std::to_string(recipe.sampleCount()) + " samples, more than the " +
                           std::to_string(MAX_LAYER_SAMPLES) + " samples a recipe may render");
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        // Layers are parsed only after rate and duration are set, because their limits come from
        // the recipe.
        recipe.layers.push_back(parseLayer(layers[i], "layers[" + std::to_string(i) + "]", recipe));
    }
    // The root's unknown fields are reported only after all layers have parsed, so a layer's error
    // is raised first.
    f.finish();
    return recipe;
}

} // namespace tools::synth
