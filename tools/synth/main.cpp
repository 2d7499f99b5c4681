// synth: renders a sound recipe to a mono PCM WAV file.
//
//     synth RECIPE.json [OUT.wav]        (OUT defaults to RECIPE with ".wav",
//                                         for a RECIPE that is a regular file)
//
// Run by hand when a recipe changes; the WAVs it writes are committed as asset
// sources. Rendering is deterministic: the same recipe gives the same bytes.
//
// Recipe format (JSON; every field is checked, unknown fields are errors):
//
//   {
//     "rate": 44100,          sample rate in hertz, 8000 to 96000       (required)
//     "bits": 8,              8 (unsigned samples) or 16 (signed)       (required)
//     "duration": 0.25,       seconds, up to 10                         (required)
//     "seed": 1,              noise seed                               (default 1)
//     "peak": 0.9,            level of the loudest sample after mixing (default 0.9)
//     "fade_in": 0.001,       seconds of raised-cosine fade at the start (0.001)
//     "fade_out": 0.01,       ... and at the end, which ends in silence  (0.01)
//     "layers": [ LAYER, ... ]   1 to 64 layers                         (required)
//   }
//
//   A recipe is at most 1 MiB, and renders at most 16,777,216 samples: its
//   duration times its rate, once for each layer (MAX_LAYER_SAMPLES: 17
//   layers of 10 s at 96 kHz, 64 of 5.9 s at 44.1 kHz).
//
//   LAYER, mixed into the sound (summed, each scaled by its gain):
//   {
//     "wave": "square",       sine, square, triangle, saw,
//                             noise (white), brown (deep, rumbling)     (required)
//     "start": 0,             seconds into the sound                   (default 0)
//     "length": 0.2,          seconds                      (default: to the end)
//     "freq": CURVE,          pitch in hertz; required for the tones; for noise
//                             the rate of new random values (a held, "pitched"
//                             noise; absent: every sample); brown takes none
//     "glide": "exp",         how "freq" moves between its points:
//                             exp (by equal ratios), linear or step  (default exp)
//     "duty": 0.5,            share of the period a square is high     (0.5)
//     "vibrato": {"rate": 6, "depth": 0.02},   hertz, fraction of the pitch
//     "env": {"attack": 0.002, "decay": 0, "sustain": 1, "release": 0.01,
//             "curve": 1},    ADSR over the layer's length: rise to 1, fall to
//                             the sustain level, hold, fall to 0 in the last
//                             "release" seconds; the level is raised to "curve"
//                             (2 to 4 gives percussive, exponential-like decays)
//     "lowpass": CURVE,       one-pole low-pass cut-off in hertz       (none)
//     "highpass": CURVE,      one-pole high-pass cut-off in hertz      (none)
//     "gain": 1
//   }
//
//   CURVE: a number (constant), or [[time, value], ...] with times in seconds
//   from the layer's start, never decreasing; the value holds before the first
//   point and after the last. Cut-off curves always glide exponentially.

#include "morv/Error.h"
#include "morv/tools/AtomicFile.h"
#include "morv/tools/BoundedFile.h"
#include "morv/tools/Printable.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/Renderer.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <sys/stat.h>

namespace {

// Whether the path leads to a file that is there and not a regular one (a
// pipe, a device); one that is not there is the read's to report.
bool isThereAndNotRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

constexpr const char* USAGE = "usage: synth RECIPE.json [OUT.wav]\n";
// The exit status of a command line it cannot use.
constexpr int EXIT_USAGE = 2;

std::string defaultOutput(const std::string& recipe) {
    const std::string ext = ".json";
    if (recipe.size() > ext.size() && recipe.ends_with(ext)) {
        return recipe.substr(0, recipe.size() - ext.size()) + ".wav";
    }
    return recipe + ".wav";
}

} // namespace

int main(int argc, char** argv) {
    // An empty OUT names no file.
    if (argc < 2 || argc > 3 || (argc == 3 && argv[2][0] == '\0')) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    const std::string recipePath = argv[1];
    const std::string shown = morv::tools::printable(recipePath);
    // A recipe that is not a regular file (a pipe, /dev/stdin) has no name
    // to put the sound beside.
    if (argc == 2 && isThereAndNotRegular(recipePath)) {
        std::cerr << "synth: " << shown << " is not a regular file: OUT.wav must be given\n"
                  << USAGE;
        return EXIT_USAGE;
    }
    const std::string outPath = argc == 3 ? argv[2] : defaultOutput(recipePath);
    morv::tools::Bytes text;
    try {
        text =
            morv::tools::BoundedFile::read(recipePath, tools::synth::MAX_RECIPE_BYTES, "a recipe");
    } catch (const std::bad_alloc&) {
        std::cerr << "synth: " << shown << ": out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        // Its errors name the recipe.
        std::cerr << "synth: " << e.what() << "\n";
        return 1;
    }
    try {
        auto recipe = tools::synth::parseRecipe(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        // Through a temporary file beside it: a failed write leaves the
        // previous sound as it was.
        const std::filesystem::path input = recipePath;
        morv::tools::AtomicFile::write(outPath, tools::synth::renderWav(recipe), {&input, 1});
    } catch (const std::bad_alloc&) {
        std::cerr << "synth: " << shown << ": out of memory\n";
        return 1;
    } catch (const morv::Error& e) {
        // Its texts show what comes from outside escaped already.
        std::cerr << "synth: " << shown << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "synth: " << shown << ": " << morv::tools::printable(e.what()) << "\n";
        return 1;
    }
    return 0;
}
