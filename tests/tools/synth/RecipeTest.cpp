/*
 * Tests the synth recipe parser and the two curve helpers its recipes use. parseRecipe takes JSON
 * text and either returns a recipe, whose fields, layers and defaults are checked directly, or
 * throws morv::Error. That error's message names the faulty field by its path, such as
 * layers[0].env.sustain, and is compared whole. Other tests pin the limits on layers and rendered
 * samples, duplicate keys, the escaping of text quoted from the recipe, and numbers past a
 * double's range. Curve::at and Envelope::at are checked on their own against hand-computed
 * values.
 */
#include "tools/synth/Recipe.h"

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::synth::Curve;
using tools::synth::Envelope;
using tools::synth::Glide;
using tools::synth::parseRecipe;
using tools::synth::Wave;

TEST(Recipe, ReadsEveryFieldAndDefaults) {
    auto r = parseRecipe(R"({
        "rate": 22050, "bits": 16, "duration": 0.3, "seed": 7, "peak": 0.5,
        "fade_in": 0.002, "fade_out": 0.02,
        "layers": [
            {"wave": "square", "start": 0.1, "freq": [[0, 440], [0.1, 880]], "glide": "step",
             "duty": 0.25, "vibrato": {"rate": 5, "depth": 0.1},
             "env": {"attack": 0.01, "decay": 0.02, "sustain": 0.5, "release": 0.03, "curve": 2},
             "lowpass": 3000, "highpass": [[0, 100]], "gain": 0.7},
            {"wave": "brown", "length": 0.05}
        ]})");
    EXPECT_EQ(r.rate, 22050);
    EXPECT_EQ(r.bits, 16);
    EXPECT_EQ(r.seed, 7u);
    // 22050 Hz × 0.3 s = 6615 samples.
    EXPECT_EQ(r.sampleCount(), 6615u);
    ASSERT_EQ(r.layers.size(), 2u);
    const auto& a = r.layers[0];
    EXPECT_EQ(a.wave, Wave::Square);
    // The length defaults to what remains after the start: 0.3 − 0.1 = 0.2.
    EXPECT_DOUBLE_EQ(a.length, 0.2); // to the end of the sound
    EXPECT_EQ(a.freq.glide, Glide::Step);
    EXPECT_EQ(a.freq.points.size(), 2u);
    EXPECT_EQ(a.env.curve, 2);
    // A single lowpass number becomes a curve that holds its value at any time, here 0.15.
    EXPECT_EQ(a.lowpass.at(0.15), 3000);
    const auto& b = r.layers[1];
    EXPECT_EQ(b.wave, Wave::Brown);
    // The second layer gives only a wave and a length. A brown noise gets no frequency curve, no
    // filter and a gain of 1.
    EXPECT_TRUE(b.freq.empty());
    EXPECT_TRUE(b.lowpass.empty());
    EXPECT_EQ(b.gain, 1);
}

TEST(Recipe, MalformedRecipesNameTheFaultyField) {
    const std::string head = R"({"rate": 44100, "bits": 8, "duration": 0.2, )";
    struct Case {
        std::string json;
        std::string message;
    } cases[] = {
        {"{\"rate\": ",
         "invalid JSON: parse error at line 1, column 10: syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal"},
        {"[1]", "a recipe must be a JSON object"},
        {R"({"bits": 8, "duration": 1, "layers": []})", "rate: is required"},
        {R"({"rate": 44100, "bits": 12, "duration": 1})", "bits: must be 8 or 16"},
        {R"({"rate": 44100.5, "bits": 8, "duration": 1})", "rate: must be a whole number of hertz"},
        {R"({"rate": 44100, "bits": 8, "duration": 60})", "duration: must be between 0.001 and 10"},
        {R"({"rate": 44100, "bits": 8, "duration": "1"})", "duration: must be a number"},
        {head + R"("seed": -1, "layers": []})", "seed: must be a whole number, 0 or more"},
        {head + R"("layers": []})", "layers: must be a non-empty array"},
        {head + R"("layers": [{"wave": "sine", "freq": 440}], "volume": 1})",
         "volume: unknown field"},
        {head + R"("layers": [{"wave": "sqare", "freq": 440}]})",
         R"(layers[0].wave: unknown wave "sqare" (sine, square, triangle, saw, noise, brown))"},
        {head + R"("layers": [{"freq": 440}]})", "layers[0].wave: is required"},
        {head + R"("layers": [{"wave": "saw"}]})", "layers[0].freq: is required for a tone"},
        {head + R"("layers": [{"wave": "brown", "freq": 50}]})",
         "layers[0].freq: a brown noise has no frequency"},
        {head + R"("layers": [{"wave": "sine", "freq": 30000}]})",
         "layers[0].freq: must be between 0.001 and 22050"},
        {head + R"("layers": [{"wave": "sine", "freq": [[0, 440], [0.5, 220]]}]})",
         "layers[0].freq[1][0]: must be between 0 and 0.2"},
        {head + R"("layers": [{"wave": "sine", "freq": [[0.1, 440], [0.05, 220]]}]})",
         "layers[0].freq[1]: times must not decrease"},
        {head + R"("layers": [{"wave": "sine", "freq": [[0.1]]}]})",
         "layers[0].freq[0]: must be a [time, value] pair"},
        {head + R"("layers": [{"wave": "sine", "freq": 440, "glide": "smooth"}]})",
         R"(layers[0].glide: unknown glide "smooth" (linear, exp, step))"},
        {head + R"("layers": [{"wave": "sine", "freq": 440, "start": 0.1, "length": 0.2}]})",
         "layers[0].length: must be between 0.001 and 0.1"},
        {head + R"("layers": [{"wave": "noise", "env": {"sustain": 2}}]})",
         "layers[0].env.sustain: must be between 0 and 1"},
        {head + R"("layers": [{"wave": "noise", "env": {"hold": 1}}]})",
         "layers[0].env.hold: unknown field"},
        {head + R"("layers": [{"wave": "noise", "vibrato": 3}]})",
         "layers[0].vibrato: must be an object"},
        {head + R"("layers": [1]})", "layers[0]: must be an object"},
        // A field given twice, which JSON would read as its last value.
        {R"({"rate": 44100, "bits": 8, "rate": 8000, "duration": 0.2})", "rate: is given twice"},
        {head + R"("layers": [{"wave": "sine", "freq": 440},
                              {"wave": "sine", "freq": 440, "gain": 1, "gain": 2}]})",
         "layers[1].gain: is given twice"},
        {head + R"("layers": [{"wave": "noise", "env": {"attack": 0.1, "attack": 0.2}}]})",
         "layers[0].env.attack: is given twice"},
        {head + R"("layers": [{"wave": "sine", "freq": 440, "gain": 1, "g\u0061in": 2}]})",
         "layers[0].gain: is given twice"},
        {head + R"("layers": [], "vol\u001bume": 1, "vol\u001Bume": 2})",
         R"(vol\x1bume: is given twice)"},
        // What the recipe writes is quoted escaped: it cannot retitle or
        // clear the terminal.
        {head + R"("layers": [{"wave": "sine", "freq": 440}], "vol\u001bume": 1})",
         R"(vol\x1bume: unknown field)"},
        {head + R"("layers": [{"wave": "\u001b]0;owned\u0007", "freq": 440}]})",
         R"(layers[0].wave: unknown wave "\x1b]0;owned\x07" (sine, square, triangle, saw, noise, brown))"},
        {head + R"("layers": [{"wave": ["\u001b[2J", "\u009b"], "freq": 440}]})",
         R"(layers[0].wave: unknown wave ["\u001b[2J","\u009b"] (sine, square, triangle, saw, noise, brown))"},
        {head + R"("layers": [{"wave": "sine", "freq": 440, "glide": "\u009b2J"}]})",
         R"(layers[0].glide: unknown glide "\u009b2J" (linear, exp, step))"},
        {"{\"rate\": \"\x1b[2J\"}",
         "invalid JSON: parse error at line 1, column 11: syntax error while parsing value - "
         "invalid string: control character U+001B (ESC) must be escaped to \\\\u001B; last "
         "read: '\"<U+001B>'"},
        // A wave nested deep enough to exhaust the stack when it is printed.
        {head + R"("layers": [{"wave": )" + std::string(200000, '[') + std::string(200000, ']') +
             "}]}",
         "JSON nested deeper than 16 levels at line 1, column 78"},
    };
    // Every case must throw; ADD_FAILURE reports one that parses. The message is compared whole,
    // not by prefix.
    for (const Case& c : cases) {
        try {
            parseRecipe(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const morv::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

// The work of a recipe is bounded before a layer is read: the layers, and
// the samples rendered, the sound's once for each layer.
TEST(Recipe, TheWorkOfARecipeIsBounded) {
    // Builds an 8-bit recipe with the given rate and duration, holding that many copies of one
    // layer text. std::to_string writes the duration with six decimals.
    const auto recipe = [](int rate, double duration, size_t layers, const std::string& layer) {
        std::string json = R"({"rate": )" + std::to_string(rate) + R"(, "bits": 8, "duration": )" +
                           std::to_string(duration) + R"(, "layers": [)";
        for (size_t i = 0; i < layers; ++i) {
            json += (i == 0 ? "" : ", ") + layer;
        }
        return json + "]}";
    };
    const std::string tone = R"({"wave": "sine", "freq": 440})";
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {recipe(96000, 10, 17, tone), "no error"},
        {recipe(44100, 0.5, 64, tone), "no error"},
        {recipe(96000, 10, 18, tone),
         "layers: 18 layers of 960000 samples, more than the 16777216 samples a recipe may "
         "render"},
        {recipe(44100, 0.5, 65, tone), "layers: 65 layers, more than the 64 a recipe may mix"},
        // Counted before any layer is read.
        {recipe(96000, 10, 4000, "1"), "layers: 4000 layers, more than the 64 a recipe may mix"},
    };
    // "no error" stands for a recipe that parses. 17 layers × 960000 samples (96000 Hz × 10 s) =
    // 16320000 stay within 16777216, while 18 make 17280000 and go over. The last case's layers
    // are the number 1, not objects, yet the error is still the count, so the count is checked
    // before any layer is parsed.
    for (const auto& c : cases) {
        std::string message = "no error";
        try {
            parseRecipe(c.json);
        } catch (const morv::Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.json.substr(0, 60);
    }
}

// A number past a double's range is an error of its own, not the JSON
// library's text.
TEST(Recipe, ANumberPastADoublesRangeIsRefusedAsSuch) {
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {R"({"rate": 44100, "bits": 8, "duration": 1e400, "layers": []})",
         "the number 1e400 is out of a double's range"},
        {R"({"rate": 44100, "bits": 8, "duration": 1,
             "layers": [{"wave": "noise", "gain": -2.5E+999}]})",
         "the number -2.5E+999 is out of a double's range"},
    };
    // 1e400 and -2.5E+999 lie beyond a double's largest finite value, about 1.8e308. The message
    // quotes each number as the recipe wrote it.
    for (const auto& c : cases) {
        try {
            parseRecipe(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const morv::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Recipe, StartPlusLengthMayEqualTheDuration) {
    // In doubles, 0.1 + 0.2 is slightly above 0.3, so the check that start plus length fits the
    // duration must allow for that rounding. The length is compared with a tolerance for the same
    // reason.
    auto r = parseRecipe(R"({"rate": 44100, "bits": 8, "duration": 0.3,
        "layers": [{"wave": "noise", "start": 0.1, "length": 0.2}]})");
    EXPECT_NEAR(r.layers[0].length, 0.2, 1e-12);
}

TEST(Curve, HoldsOutsideItsPointsAndGlidesBetweenThem) {
    // The points are 0.1 → 100 and 0.2 → 400, and the glide is reassigned in each case. Before the
    // first point and after the last, the value holds. At 0.15 an exponential glide gives the
    // geometric mean √(100 × 400) = 200, a linear one gives 250, and a step keeps 100 until 0.2.
    Curve c{{{0.1, 100}, {0.2, 400}}, Glide::Exponential};
    struct Case {
        Glide glide;
        double time, expected;
    } cases[] = {
        {Glide::Exponential, 0, 100},   {Glide::Exponential, 0.15, 200},
        {Glide::Exponential, 0.3, 400}, {Glide::Linear, 0.15, 250},
        {Glide::Step, 0.15, 100},       {Glide::Step, 0.2, 400},
    };
    for (const Case& k : cases) {
        c.glide = k.glide;
        EXPECT_NEAR(c.at(k.time), k.expected, 1e-9) << k.time;
    }
    // Two points share a time: at that time the first one wins, and just after it the second one
    // does.
    EXPECT_EQ((Curve{{{0, 50}, {0, 70}}, Glide::Linear}).at(0.0), 50);
    EXPECT_EQ((Curve{{{0, 50}, {0, 70}}, Glide::Linear}).at(0.01), 70);
}

TEST(Envelope, RisesFallsHoldsAndReleasesToZero) {
    // Traced values: the envelope rises from 0 to 1 over 0 to 0.1 s, giving 0.5 at 0.05. It falls
    // to 0.5 by 0.2 s, giving 0.75 at 0.15, then holds 0.5. It releases over the last 0.2 s before
    // 0.6, giving 0.25 at 0.5 and 0 from 0.6 on.
    Envelope env{0.1, 0.1, 0.5, 0.2, 1};
    struct Case {
        double time, expected;
    } cases[] = {
        {-0.01, 0}, {0, 0},      {0.05, 0.5}, {0.1, 1}, {0.15, 0.75},
        {0.3, 0.5}, {0.5, 0.25}, {0.6, 0},    {0.7, 0},
    };
    for (const Case& c : cases) {
        // The second argument, 0.6, is the time at which the release must reach zero.
        EXPECT_NEAR(env.at(c.time, 0.6), c.expected, 1e-9) << c.time;
    }
    env.curve = 2;
    // With curve 2 the midpoint of the attack gives 0.25 instead of 0.5, which is 0.5 raised to
    // the power 2.
    EXPECT_NEAR(env.at(0.05, 0.6), 0.25, 1e-9);
}

} // namespace
