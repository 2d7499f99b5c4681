// skarnel_soak [--frames N] [--seed S]: the whole program on the headless
// backend for N frames (216000, an hour at 60 frames a second) of random
// input from seed S (1). Prints a line at every new attempt and a summary;
// exits with 1 when the soak found something, 2 for bad arguments.

#include "tests/support/Soak.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>

namespace {

template <class T>
bool read(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    test::SoakOptions options;
    options.log = &std::cout;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue && read(argv[i + 1], options.frames) &&
            options.frames > 0) {
            ++i;
        } else if (arg == "--seed" && hasValue && read(argv[i + 1], options.seed)) {
            ++i;
        } else {
            std::cerr << "usage: skarnel_soak [--frames N] [--seed S] (N > 0)\n";
            return 2;
        }
    }
    std::cout << "soak: " << options.frames << " frames, seed " << options.seed << std::endl;
    const test::SoakResult result = test::runSoak(options);
    std::cout << "frames run: " << result.frames << ", attempts: " << result.attempts.size()
              << ", screens reached:";
    for (const std::string& screen : result.screens) {
        std::cout << ' ' << screen;
    }
    std::cout << '\n';
    if (!result.attempts.empty()) {
        std::cout << "peak memory at the first attempt: " << result.attempts.front().peakKiB
                  << " KiB, at the last: " << result.attempts.back().peakKiB << " KiB\n";
    }
    std::cout << "peak memory at the end: " << test::peakResidentKiB() << " KiB\n";
    for (const std::string& fault : result.faults) {
        std::cout << "FAULT: " << fault << '\n';
    }
    std::cout << (result.faults.empty() ? "clean" : "faults found") << std::endl;
    return result.faults.empty() ? 0 : 1;
}
