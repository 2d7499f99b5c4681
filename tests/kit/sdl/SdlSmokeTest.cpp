// The SDL backend's smoke test, a program of its own run in a virtual X display
// (smoke.sh). In "window" mode it opens the window, shows a test pattern
// scaled and centred as the console's backend does, plays a sound, takes a
// screenshot of the X root window with ImageMagick's import and checks it
// pixel by pixel, then types and clicks into the window with xdotool and
// checks the events that arrive; it ends with exit code 3 when everything was
// as expected. In
// "message-box" mode, run without a display, the error box falls back to
// standard error. In "frames" mode, run without a display but with a video
// driver chosen (SDL_VIDEODRIVER), the window opens on that driver and a few
// frames run: a choice of the user's is honoured, an off-screen one too.

#include "kit/Application.h"
#include "kit/Bitmap.h"
#include "kit/Sound.h"
#include "kit/System.h"
#include "kit/headless/Png.h"
#include "kit/sdl/SdlBackend.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 256;
constexpr int HEIGHT = 240;
constexpr std::uint32_t BACKGROUND = 0xFFFFFF;
constexpr int SHOT_FRAME = 30;
constexpr int GIVE_UP_FRAME = 600;

enum Code {
    PASSED = 3,
    WINDOW_CLOSED = 4,
    BAD_PICTURE = 10,
    NO_SCREENSHOT = 11,
    NO_SOUND_END = 12,
    BAD_INPUT = 13,
};

// The input xdotool gives, and what the stage hears of it.
const char* const TYPING = "xdotool mousemove 300 150 click 1 key space a Return";
const std::vector<std::string> EXPECTED_INPUT{
    "mouseMove 300,150", "mouseDown 300,150", "mouseUp 300,150", "keyDown 32", "text  ",
    "keyUp 32",          "keyDown 65",        "text a",          "keyUp 65",   "keyDown 13",
    "keyUp 13"};

// Red and green tell every pixel from every other; blue draws a checkerboard of
// 16-pixel squares over single-pixel checks, so that a person sees the scale.
std::uint32_t pattern(int x, int y) {
    const std::uint32_t blue =
        ((x / 16 + y / 16) % 2 != 0 ? 0xA0u : 0u) | ((x + y) % 2 != 0 ? 0x50u : 0u);
    return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 |
           blue;
}

// Ends the program. Under LeakSanitizer the leak check runs here, while SDL
// still holds its libraries: SDL_Quit unloads Mesa's GL driver, whose own
// allocations would then look leaked with no module left to name them.
[[noreturn]] void finish(int code) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    kit::System::exit(code);
}

// Compares the screenshot with the pattern placed as the resize listener placed it.
Code check(const std::string& path, const kit::Stage& stage, const kit::Bitmap& bitmap) {
    const std::string command = "import -window root '" + path + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "smoke: %s failed\n", command.c_str());
        return NO_SCREENSHOT;
    }
    kit::headless::Image shot;
    try {
        shot = kit::headless::readPng(path);
    } catch (const kit::Error& error) {
        std::fprintf(stderr, "smoke: %s\n", error.what());
        return NO_SCREENSHOT;
    }
    const int w = stage.stageWidth();
    const int h = stage.stageHeight();
    if (shot.width < w || shot.height < h) {
        std::fprintf(stderr, "smoke: screenshot %dx%d smaller than the window\n", shot.width,
                     shot.height);
        return BAD_PICTURE;
    }
    const double scale = bitmap.scaleX();
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const kit::Point p = bitmap.globalToLocal({x + 0.5, y + 0.5});
            const bool inside = p.x >= 0 && p.x < WIDTH && p.y >= 0 && p.y < HEIGHT;
            const std::uint32_t expected =
                inside ? pattern(static_cast<int>(p.x), static_cast<int>(p.y))
                       : 0xFF000000u | BACKGROUND;
            const std::uint32_t seen = shot.at(x, y) | 0xFF000000u;
            if (seen != expected && wrong++ < 5) {
                std::fprintf(stderr, "smoke: pixel %d,%d is %08X, expected %08X\n", x, y, seen,
                             expected);
            }
        }
    }
    std::printf("smoke: window %dx%d, picture %gx%g at %g,%g (scale %g), %d wrong pixels\n", w, h,
                bitmap.width(), bitmap.height(), bitmap.x(), bitmap.y(), scale, wrong);
    return wrong == 0 ? PASSED : BAD_PICTURE;
}

std::shared_ptr<kit::Sound> beep() {
    // 200 ms of a 440 Hz tone at 22,050 Hz, so that it goes through the resampler.
    std::vector<std::int16_t> samples(22050 / 5);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(3000 * std::sin(i * 2 * M_PI * 440 / 22050));
    }
    return kit::Sound::fromPCM(samples, 1, 22050);
}

int runWindow(const std::string& screenshot) {
    kit::sdl::SdlBackend backend;
    kit::Application app;
    app.setMeta("name", "kit smoke");
    kit::WindowAttributes attributes;
    attributes.title = "kit smoke";
    attributes.width = WIDTH * 3;
    attributes.height = HEIGHT * 3;
    attributes.x = 0;
    attributes.y = 0;
    attributes.frameRate = 60;
    attributes.context.background = BACKGROUND;
    kit::System::parseArguments(attributes);
    kit::Stage& stage = app.createWindow(attributes).stage();

    auto data = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, false);
    auto bitmap = std::make_shared<kit::Bitmap>(data);
    std::shared_ptr<kit::SoundChannel> channel;
    bool soundEnded = false;
    int frames = 0;
    Code result = NO_SCREENSHOT;
    std::vector<std::string> input;
    auto hear = [&](const std::string& what) {
        // Moves on the way to the click point do not matter, only where it ends.
        if (what.starts_with("mouseMove") && !input.empty() &&
            input.back().starts_with("mouseMove")) {
            input.back() = what;
        } else {
            input.push_back(what);
        }
    };
    for (const char* type : {kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::KEY_UP}) {
        stage.addEventListener<kit::KeyboardEvent>(type, [&, type](const kit::KeyboardEvent& e) {
            hear(std::string(type) + " " + std::to_string(e.keyCode()));
        });
    }
    stage.addEventListener<kit::TextEvent>(
        kit::TextEvent::TEXT_INPUT, [&](const kit::TextEvent& e) { hear("text " + e.text()); });
    for (const char* type :
         {kit::MouseEvent::MOUSE_MOVE, kit::MouseEvent::MOUSE_DOWN, kit::MouseEvent::MOUSE_UP}) {
        stage.addEventListener<kit::MouseEvent>(type, [&, type](const kit::MouseEvent& e) {
            hear(std::string(type) + " " + std::to_string(static_cast<int>(e.localX())) + "," +
                 std::to_string(static_cast<int>(e.localY())));
        });
    }

    app.preloader().onComplete.add([&] {
        auto root = stage.addChild(std::make_shared<kit::MovieClip>());
        root->addChild(bitmap);
        stage.addEventListener(kit::Event::RESIZE, [&](const kit::Event&) {
            const double s = std::min(static_cast<double>(stage.stageWidth()) / WIDTH,
                                      static_cast<double>(stage.stageHeight()) / HEIGHT);
            bitmap->setWidth(WIDTH * s);
            bitmap->setHeight(HEIGHT * s);
            bitmap->setX((stage.stageWidth() - bitmap->width()) * 0.5);
            bitmap->setY((stage.stageHeight() - bitmap->height()) * 0.5);
        });
        stage.dispatchEvent(kit::Event(kit::Event::RESIZE));
        channel = beep()->play();
        channel->addEventListener(kit::Event::SOUND_COMPLETE, [&](const kit::Event&) {
            std::printf("smoke: sound completed at %d ms\n", kit::System::getTimer());
            soundEnded = true;
        });
    });
    stage.addEventListener(kit::Event::ENTER_FRAME, [&](const kit::Event&) {
        ++frames;
        data->lock();
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                data->setPixel32(x, y, pattern(x, y));
            }
        }
        data->unlock();
        if (frames == SHOT_FRAME) {
            result = check(screenshot, stage, *bitmap);
            input.clear();
            if (std::system(TYPING) != 0) {
                std::fprintf(stderr, "smoke: %s failed\n", TYPING);
                finish(BAD_INPUT);
            }
        }
        const bool typed = input.size() >= EXPECTED_INPUT.size();
        if (frames > SHOT_FRAME && soundEnded && typed) {
            if (input != EXPECTED_INPUT) {
                for (const std::string& heard : input) {
                    std::fprintf(stderr, "smoke: heard \"%s\"\n", heard.c_str());
                }
                finish(BAD_INPUT);
            }
            std::printf("smoke: heard the %zu input events expected\n", input.size());
            finish(result);
        }
        if (frames == GIVE_UP_FRAME) {
            std::fprintf(stderr, "smoke: %s\n",
                         soundEnded ? "the input never arrived" : "the sound never completed");
            finish(soundEnded ? BAD_INPUT : NO_SOUND_END);
        }
    });
    app.preloader().load();
    app.exec();
    finish(WINDOW_CLOSED);
}

int runFrames() {
    kit::sdl::SdlBackend backend;
    kit::Application app;
    kit::WindowAttributes attributes;
    attributes.title = "kit smoke";
    kit::Stage& stage = app.createWindow(attributes).stage();
    int frames = 0;
    stage.addEventListener(kit::Event::ENTER_FRAME, [&](const kit::Event&) {
        if (++frames == 10) {
            const char* driver = std::getenv("SDL_VIDEODRIVER");
            std::printf("smoke: %d frames on the video driver %s\n", frames,
                        driver != nullptr ? driver : "SDL chose");
            finish(0);
        }
    });
    app.preloader().load();
    app.exec();
    finish(WINDOW_CLOSED);
}

int runMessageBox() {
    kit::sdl::SdlBackend backend;
    kit::System::showMessageBox("Error", "kit smoke message");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    kit::System::setArguments(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "window" && argc > 2) {
            return runWindow(argv[2]);
        }
        if (mode == "message-box") {
            return runMessageBox();
        }
        if (mode == "frames") {
            return runFrames();
        }
    } catch (const kit::Error& error) {
        std::fprintf(stderr, "smoke: %s\n", error.what());
        return 1;
    }
    std::fprintf(
        stderr, "usage: %s window SCREENSHOT.png [--window-NAME=VALUE...] | message-box | frames\n",
        argv[0]);
    return 2;
}
