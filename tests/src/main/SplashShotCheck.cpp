// Checks a screenshot of the program's window against the console's own
// picture: the program runs headless (the same application, console and
// cartridge on the headless backend), its splash is drawn at the phase of the
// waving bars seen in the screenshot, or at its first frame's, and one of
// the two pictures must agree with the screenshot pixel for pixel, the
// console's 256 x 240 pixels as blocks of 3 x 3 at the window's origin.
//
//   splash_shot_check SCREENSHOT.png WINDOW_X WINDOW_Y REFERENCE.png
//
// Exit code 0 when they agree; the reference is written for a person to
// compare.

#include "morv/MORV.h"
#include "morv/Palette.h"
#include "morv/Rom.h"
#include "morv/extra/Splash.h"
#include "src/DocumentClass.h"
#include "src/ProcessEntry.h"

#include "kit/Application.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "kit/Window.h"
#include "kit/headless/HeadlessBackend.h"
#include "kit/headless/Png.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 256;
constexpr int HEIGHT = 240;
constexpr int SCALE = 3;
constexpr int PERIOD = 29 * 8; // the bars repeat every 29 bars of 8 pixels
// Columns that show bars on every row: left and right of the disc.
constexpr int DISC_LEFT = 96;
constexpr int DISC_RIGHT = 160;

using kit::headless::Image;

int failures = 0;

void fail(const std::string& what) {
    std::fprintf(stderr, "splash check: %s\n", what.c_str());
    ++failures;
}

// The screenshot's window area, one pixel per console pixel; each console
// pixel must be a uniform block of SCALE x SCALE.
std::optional<Image> consolePixels(const Image& shot, int left, int top) {
    if (left < 0 || top < 0 || shot.width < left + WIDTH * SCALE ||
        shot.height < top + HEIGHT * SCALE) {
        fail("the screenshot does not hold the whole window");
        return std::nullopt;
    }
    Image pixels{WIDTH, HEIGHT, std::vector<std::uint32_t>(WIDTH * HEIGHT)};
    int uneven = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint32_t colour = shot.at(left + x * SCALE, top + y * SCALE) | 0xFF000000u;
            for (int dy = 0; dy < SCALE; ++dy) {
                for (int dx = 0; dx < SCALE; ++dx) {
                    uneven += (shot.at(left + x * SCALE + dx, top + y * SCALE + dy) |
                               0xFF000000u) != colour;
                }
            }
            pixels.pixels[static_cast<std::size_t>(y * WIDTH + x)] = colour;
        }
    }
    if (uneven != 0) {
        fail(std::to_string(uneven) + " pixels differ within their 3 x 3 block");
    }
    return pixels;
}

// The shift of the bars on each row: the s with pixel x showing bar
// ((x + s) mod PERIOD) / 8, or -1 when the row shows no bars.
std::vector<int> barShifts(const Image& pixels, const morv::Palette& palette) {
    std::vector<int> shifts(HEIGHT, -1);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int s = 0; s < PERIOD && shifts[static_cast<std::size_t>(y)] < 0; ++s) {
            bool all = true;
            for (int x = 0; x < WIDTH && all; ++x) {
                if (x >= DISC_LEFT && x < DISC_RIGHT) {
                    continue;
                }
                const int index = (x + s) % PERIOD / 8 + 1;
                all = pixels.at(x, y) ==
                      (static_cast<std::uint32_t>(palette.get(index)->output()) | 0xFF000000u);
            }
            if (all) {
                shifts[static_cast<std::size_t>(y)] = s;
            }
        }
    }
    return shifts;
}

// The splash waves row y by floor(16 sin(pi y / 64 + phase)): the middle of
// the first run of phases that give every row with bars its shift.
std::optional<double> phaseOf(const std::vector<int>& shifts) {
    constexpr int STEPS = 100000;
    std::optional<int> first;
    int last = 0;
    for (int i = 0; i < STEPS; ++i) {
        const double phase = 2 * std::numbers::pi * i / STEPS;
        bool all = true;
        for (int y = 0; y < HEIGHT && all; ++y) {
            const double h = HEIGHT;
            const int shift = shifts[static_cast<std::size_t>(y)];
            const int s = static_cast<int>(
                std::floor(16 * std::sin((h * 0.015625) * (y / h) * std::numbers::pi + phase)));
            all = shift < 0 || ((s % PERIOD) + PERIOD) % PERIOD == shift;
        }
        if (all && !first) {
            first = i;
        }
        if (all) {
            last = i;
        } else if (first) {
            break;
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return 2 * std::numbers::pi * (*first + last) / 2.0 / STEPS;
}

morv::MORV& consoleOf(kit::Stage& stage) {
    auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage.getChildAt(0));
    auto document = root ? std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0)) : nullptr;
    if (!document || document->console() == nullptr) {
        std::fprintf(stderr, "splash check: the headless program has no console\n");
        std::exit(2);
    }
    return *document->console();
}

// The splash's first frame plays no time, so its phase is exactly 0. There
// row 128's sine is -2.4e-16 rather than 0, and the tile map draws the first
// pixel of each bar up to x = 64 in the colour of the bar before: no one
// shift of the bars, and a phase read from the other rows need not be 0.
constexpr double FIRST_PHASE = 0;

// Runs the program headless and returns its window's pictures of the splash
// at the phase of the screenshot's bars and at its first frame's.
std::vector<Image> references(const Image& pixels) {
    kit::headless::HeadlessBackend backend;
    kit::System::setArguments({"skarnel"});
    std::vector<Image> pictures;
    backend.setScript([&] {
        kit::Stage& stage = kit::Application::current()->window()->stage();
        backend.runFrames(2);
        morv::MORV& console = consoleOf(stage);
        auto* splash = dynamic_cast<morv::extra::Splash*>(console.state().get());
        if (splash == nullptr) {
            fail("the program's first state is not the splash");
            return;
        }
        const std::vector<int> shifts = barShifts(pixels, console.rom->palette);
        std::set<int> distinct;
        std::vector<int> without;
        for (int y = 0; y < HEIGHT; ++y) {
            const int shift = shifts[static_cast<std::size_t>(y)];
            if (shift < 0) {
                without.push_back(y);
            } else {
                distinct.insert(shift);
            }
        }
        if (distinct.empty()) {
            fail("no row shows the colour bars");
            return;
        }
        const std::optional<double> phase = phaseOf(shifts);
        if (!without.empty()) {
            std::printf("splash check: %zu rows show no one shift of the bars, the first row %d\n",
                        without.size(), without.front());
        }
        std::vector<double> phases{FIRST_PHASE};
        if (phase) {
            std::printf("splash check: bars found on %d rows, %zu shifts, phase %.4f\n",
                        HEIGHT - static_cast<int>(without.size()), distinct.size(), *phase);
            phases.insert(phases.begin(), *phase);
        } else {
            std::printf("splash check: the bars do not wave as the splash waves them\n");
        }
        for (const double p : phases) {
            splash->phase = p;
            console.render();
            backend.present(stage);
            pictures.push_back(kit::headless::compose(backend.lastFrame()));
        }
    });
    backend.runMain(ProcessEntry::run);
    if (!backend.messageBoxes().empty()) {
        fail("the headless program failed: " + backend.messageBoxes().front().message);
    }
    return pictures;
}

// The pixels of the window area that differ from the picture, the first few
// of them on standard error when `tell`.
int differing(const Image& shot, int left, int top, const Image& expected, bool tell) {
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint32_t want = expected.at(x, y) | 0xFF000000u;
            const std::uint32_t seen = shot.at(left + x, top + y) | 0xFF000000u;
            if (want != seen && wrong++ < 5 && tell) {
                std::fprintf(stderr, "splash check: pixel %d,%d is %08X, expected %08X\n", x, y,
                             seen, want);
            }
        }
    }
    return wrong;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png WINDOW_X WINDOW_Y REFERENCE.png\n", argv[0]);
        return 2;
    }
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]);
    Image shot;
    try {
        shot = kit::headless::readPng(argv[1]);
    } catch (const kit::Error& error) {
        std::fprintf(stderr, "splash check: %s\n", error.what());
        return 2;
    }
    const std::optional<Image> pixels = consolePixels(shot, left, top);
    if (!pixels) {
        return 1;
    }
    const std::vector<Image> expected = references(*pixels);
    if (expected.empty()) {
        return 1;
    }
    for (const Image& picture : expected) {
        if (picture.width != WIDTH * SCALE || picture.height != HEIGHT * SCALE) {
            fail("the headless window is " + std::to_string(picture.width) + "x" +
                 std::to_string(picture.height));
            return 1;
        }
    }
    // The first picture that agrees, else the one at the bars' phase.
    std::size_t chosen = 0;
    int wrong = differing(shot, left, top, expected[0], false);
    for (std::size_t i = 1; i < expected.size() && wrong != 0; ++i) {
        if (const int w = differing(shot, left, top, expected[i], false); w == 0) {
            chosen = i;
            wrong = 0;
        }
    }
    if (wrong != 0) {
        differing(shot, left, top, expected[0], true);
    }
    kit::headless::writePng(expected[chosen], argv[4]);
    std::printf("splash check: %d of %d pixels differ from the console's own picture%s\n", wrong,
                expected[chosen].width * expected[chosen].height,
                chosen == expected.size() - 1 && wrong == 0 ? " at its first frame" : "");
    return failures == 0 && wrong == 0 ? 0 : 1;
}
