// Checks a screenshot of the program's window against the picture the same
// program draws headless for one screen: the program runs on the headless
// backend with the same cartridge, is driven to that screen with the keys a
// person would press, and its window picture must agree pixel for pixel with
// the screenshot's window area (all of it for the title menu; for a level,
// whose replays and camera depend on the attempt, the money display at the
// top, which nothing moves).
//
//   screen_shot_check SCREENSHOT.png WINDOW_X WINDOW_Y REFERENCE.png SCREEN
//
// SCREEN: menu ("Новая игра" selected), menu-exit ("Выход" selected) or
// level (the first map, just started). Exit code 0 when they agree, 1 when
// they differ, 2 for bad arguments; the reference is written for a person to
// compare.

#include "morv/MORV.h"
#include "morv/Sprite.h"
#include "src/Assets.h"
#include "src/DocumentClass.h"
#include "src/GameMain.h"
#include "src/Menu.h"
#include "src/ProcessEntry.h"

#include "kit/Application.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "kit/Window.h"
#include "kit/headless/HeadlessBackend.h"
#include "kit/headless/Png.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr int SCALE = 3;
constexpr int KEY_ENTER = 13;
constexpr int KEY_S = 83;

using kit::headless::Image;

struct Area {
    int left;
    int top;
    int width;
    int height;
};

morv::MORV* consoleOf(kit::Stage& stage) {
    auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage.getChildAt(0));
    auto document = root ? std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0)) : nullptr;
    return document ? document->console() : nullptr;
}

template <class Screen>
bool runUntil(kit::headless::HeadlessBackend& backend, morv::MORV& console, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (dynamic_cast<Screen*>(console.state().get()) != nullptr) {
            return true;
        }
        backend.runFrames(1);
    }
    return dynamic_cast<Screen*>(console.state().get()) != nullptr;
}

void tap(kit::headless::HeadlessBackend& backend, int code) {
    backend.keyDown(code);
    backend.keyUp(code);
}

// The headless program's window on that screen, and the area to compare.
std::optional<std::pair<Image, Area>> reference(const std::string& screen) {
    kit::headless::HeadlessBackend backend;
    kit::System::setArguments({"skarnel"});
    std::optional<std::pair<Image, Area>> result;
    backend.setScript([&] {
        kit::Stage& stage = kit::Application::current()->window()->stage();
        backend.runFrames(1);
        morv::MORV* console = consoleOf(stage);
        if (console == nullptr || !runUntil<Menu>(backend, *console, 600)) {
            std::fprintf(stderr, "screen check: the headless program shows no menu\n");
            return;
        }
        const int width = console->width() * SCALE;
        const int height = console->height() * SCALE;
        Area area{0, 0, width, height};
        if (screen == "menu-exit") {
            tap(backend, KEY_S);
        } else if (screen == "level") {
            tap(backend, KEY_ENTER);
            if (!runUntil<GameMain>(backend, *console, 600)) {
                std::fprintf(stderr, "screen check: the headless program starts no level\n");
                return;
            }
            const morv::Sprite& money = Assets::sprite(*console, "sp_money_bg");
            const int left = console->width() / 2 - money.width() / 2;
            area = Area{left * SCALE, 0, money.width() * SCALE, money.height() * SCALE};
        } else if (screen != "menu") {
            std::fprintf(stderr, "screen check: no screen named %s\n", screen.c_str());
            return;
        }
        backend.runFrames(2);
        result = std::make_pair(kit::headless::compose(backend.lastFrame()), area);
    });
    backend.runMain(ProcessEntry::run);
    if (!backend.messageBoxes().empty()) {
        std::fprintf(stderr, "screen check: the headless program failed: %s\n",
                     backend.messageBoxes().front().message.c_str());
        return std::nullopt;
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png WINDOW_X WINDOW_Y REFERENCE.png SCREEN\n",
                     argv[0]);
        return 2;
    }
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]);
    Image shot;
    try {
        shot = kit::headless::readPng(argv[1]);
    } catch (const kit::Error& error) {
        std::fprintf(stderr, "screen check: %s\n", error.what());
        return 2;
    }
    const std::optional<std::pair<Image, Area>> expected = reference(argv[5]);
    if (!expected) {
        return 2;
    }
    const auto& [picture, area] = *expected;
    kit::headless::writePng(picture, argv[4]);
    if (left < 0 || top < 0 || shot.width < left + picture.width ||
        shot.height < top + picture.height) {
        std::fprintf(stderr, "screen check: the screenshot does not hold the whole window\n");
        return 1;
    }
    int wrong = 0;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            const std::uint32_t want = picture.at(x, y) | 0xFF000000u;
            const std::uint32_t seen = shot.at(left + x, top + y) | 0xFF000000u;
            wrong += want != seen;
        }
    }
    std::printf("screen check: %s, %d of %d pixels differ from the console's own picture\n",
                argv[5], wrong, area.width * area.height);
    return wrong == 0 ? 0 : 1;
}
