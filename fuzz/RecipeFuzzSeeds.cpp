// recipe_fuzz_seeds DIR: writes the shipped sound recipes into DIR as seeds
// for recipe_fuzz, and recipes written here that start the fuzzer at the
// format's edges: every field and wave, curves of many points, the longest
// and fastest sound, and numbers past a double's range.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

// Exits 2 on a wrong argument count, 1 if the shipped recipes cannot be listed or copied or a
// written seed cannot be saved, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: recipe_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path sounds = std::filesystem::path(SKARNEL_CARTRIDGE_DIR) / "sounds";
    // With an error_code, the iterator and copy_file report failure here instead of throwing. A
    // sounds folder that cannot be opened leaves the loop empty and is caught by the check below.
    // Only .json files directly in sounds are copied, not those in subfolders.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sounds, error)) {
        if (entry.path().extension() == ".json") {
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                break;
            }
        }
    }
    if (error) {
        std::fprintf(stderr, "recipe_fuzz_seeds: %s\n", error.message().c_str());
        return 1;
    }
    // Builds 200 [time, value] pairs with rising times from 0 to 0.0995, inside many_points' 0.1 s
    // duration, and values from 100 to 100 + 199 * 37 = 7463. std::to_string writes each time with
    // six decimals, for example "0.000500".
    std::string points;
    for (int i = 0; i < 200; ++i) {
        points += (i == 0 ? "[" : ", [") + std::to_string(i * 0.0005) + ", " +
                  std::to_string(100 + i * 37) + "]";
    }
    // many_points splices the same point list into both its freq and lowpass curves.
    const std::pair<const char*, std::string> written[] = {
        {"every_field.json",
         R"({"rate": 8000, "bits": 16, "duration": 0.01, "seed": 18446744073709551615,
             "peak": 1, "fade_in": 0, "fade_out": 0.01, "layers": [
             {"wave": "square", "start": 0.001, "length": 0.009, "freq": [[0, 50], [0.009, 3999]],
              "glide": "linear", "duty": 0.01, "vibrato": {"rate": 100, "depth": 1},
              "env": {"attack": 0, "decay": 10, "sustain": 0, "release": 10, "curve": 0.1},
              "lowpass": [[0, 3999]], "highpass": 0.001, "gain": 10},
             {"wave": "noise", "freq": 8000, "glide": "step"},
             {"wave": "brown", "gain": 0},
             {"wave": "triangle", "freq": 0.001},
             {"wave": "saw", "freq": 3999.9, "glide": "exp"},
             {"wave": "sine", "freq": 1}]})"},
        {"many_points.json", R"({"rate": 8000, "bits": 8, "duration": 0.1, "layers": [
             {"wave": "sine", "freq": [)" +
                                 points + R"(], "lowpass": [)" + points + "]}]}"},
        {"longest.json", R"({"rate": 96000, "bits": 16, "duration": 10, "layers": [
             {"wave": "noise"}]})"},
        {"overflow.json", R"({"rate": 8000, "bits": 8, "duration": 1e400, "layers": []})"},
        {"tiny.json", R"({"rate": 8000, "bits": 8, "duration": 0.001, "layers": [
             {"wave": "sine", "freq": 440, "length": 0.001}]})"},
    };
    // A file that cannot be opened or written leaves out failed, so the check covers both.
    for (const auto& [name, text] : written) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "recipe_fuzz_seeds: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
