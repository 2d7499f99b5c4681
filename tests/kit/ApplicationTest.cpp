/*
 * Tests kit's start-up of a program on the headless backend. Only one backend and one Application
 * may exist at a time, and System calls raise while no backend exists. Window attributes are
 * checked before a window is made, whether they come from code or from the command line. The frame
 * loop is driven by the backend's script. A preloader's completion is queued for the loop's first
 * turn, before the first frame, and is dropped if the preloader is gone by then.
 */
#include "kit/Application.h"

#include "kit/Bitmap.h"
#include "kit/System.h"
#include "kit/headless/HeadlessBackend.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using kit::Application;
using kit::Event;
using kit::headless::HeadlessBackend;

// The whole start-up of a program on kit, as a console's entry would write it:
// metadata, window attributes overridden from the command line, the preloader,
// a root container with a scaled and centred bitmap, the loop and the exit.
TEST(Application, StartsAProgramFromItsEntryToItsExit) {
    HeadlessBackend backend;
    // Process-wide arguments: they are cleared after the run so no later test sees
    // "--window-width=1000".
    kit::System::setArguments({"game", "--window-width=1000"});
    std::vector<std::string> steps;
    std::shared_ptr<kit::Bitmap> bitmap;
    backend.setScript([&] {
        backend.runFrames(2);
        // The timer read after the two scripted frames appears in the steps as frames@33.
        steps.push_back("frames@" + std::to_string(kit::System::getTimer()));
    });
    // runMain returns the code passed to System::exit. The expected 7 = result + 7 therefore shows
    // exec returned 0.
    const int code = backend.runMain([&] {
        Application app;
        app.setMeta("name", "Dez");
        app.setMeta("version", "1.0.0");
        kit::WindowAttributes attributes;
        attributes.title = "Skarnel";
        attributes.width = 768;
        attributes.height = 720;
        if (app.window() == nullptr) {
            // Command-line values override those set in code: the width of 768 becomes 1000, as
            // the last frame's stageWidth shows.
            kit::System::parseArguments(attributes);
        }
        kit::Window& window = app.createWindow(attributes);
        kit::Stage& stage = window.stage();
        app.preloader().onComplete.add([&] {
            steps.push_back("start");
            // An existing container at child 0 is reused; otherwise a MovieClip is added as the
            // root.
            std::shared_ptr<kit::DisplayObject> current = stage.getChildAt(0);
            auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(current);
            if (!root) {
                root = stage.addChild(std::make_shared<kit::MovieClip>());
            }
            bitmap = root->addChild(
                std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(256, 240, false)));
            bitmap->bitmapData()->setPixel32(0, 0, 0xFF112233);
            stage.addEventListener(Event::RESIZE, [&](const Event&) {
                // The bitmap is scaled to fit the stage and centred. On a 1000 by 720 stage, s =
                // min(3.906, 3) = 3, giving 768 by 720 at x = (1000 - 768) / 2 = 116 and y = 0,
                // the values checked at the end.
                const double s = std::min(stage.stageWidth() / 256.0, stage.stageHeight() / 240.0);
                bitmap->setWidth(256 * s);
                bitmap->setHeight(240 * s);
                bitmap->setX((stage.stageWidth() - bitmap->width()) * 0.5);
                bitmap->setY((stage.stageHeight() - bitmap->height()) * 0.5);
            });
            // Dispatching once by hand places the bitmap before the first frame, because no resize
            // event has fired yet.
            stage.dispatchEvent(Event(Event::RESIZE));
        });
        stage.addEventListener(Event::ENTER_FRAME, [&](const Event&) { steps.push_back("frame"); });
        // Completion does not run here but at the loop's first turn; that is why "start" comes
        // before both "frame" steps.
        app.preloader().load();
        const int result = app.exec();
        kit::System::exit(result + 7);
    });
    kit::System::setArguments(std::vector<std::string>{});
    EXPECT_EQ(code, 7);
    EXPECT_EQ(backend.exitCode(), 7);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "frame", "frame", "frames@33"}));
    const kit::headless::Frame& frame = backend.lastFrame();
    EXPECT_EQ(frame.stageWidth, 1000);
    ASSERT_EQ(frame.layers.size(), 1u);
    EXPECT_DOUBLE_EQ(frame.layers[0].x, 116);
    EXPECT_DOUBLE_EQ(frame.layers[0].width, 768);
    EXPECT_DOUBLE_EQ(frame.layers[0].height, 720);
    EXPECT_EQ(frame.layers[0].picture.at(0, 0), 0xFF112233u);
}

TEST(Application, OneWindowOneApplicationOneBackend) {
    test::HeadlessApp headless;
    // The second window, the second Application and the second backend each raise, while current()
    // still names the first Application.
    EXPECT_THROW(headless.app.createWindow(test::HeadlessApp::defaultAttributes()), kit::Error);
    EXPECT_THROW(Application(), kit::Error);
    EXPECT_THROW(HeadlessBackend(), kit::Error);
    EXPECT_EQ(Application::current(), &headless.app);
}

TEST(Application, RefusesAWindowOfNoSizeAndALoopWithoutWindow) {
    HeadlessBackend backend;
    Application app;
    // exec raises before any window exists, and each refused window leaves window() null.
    EXPECT_THROW(app.exec(), kit::Error);
    kit::WindowAttributes attributes;
    attributes.width = 0;
    EXPECT_THROW(app.createWindow(attributes), kit::Error);
    attributes.width = 10;
    attributes.frameRate = 0;
    EXPECT_THROW(app.createWindow(attributes), kit::Error);
    EXPECT_EQ(app.window(), nullptr);
}

// Attributes given in code, not through the parser, are held to the same
// ranges: the loop never divides by a frame rate it cannot keep.
TEST(Application, RefusesAWindowWithAnAttributeOutOfRange) {
    HeadlessBackend backend;
    Application app;
    // Each entry pairs the exact error message with the attribute it breaks. The position
    // 0x1FFF0000 appears in the message in decimal.
    const std::vector<std::pair<std::string, void (*)(kit::WindowAttributes&)>> faults{
        {"Invalid frame rate 1e-300", [](kit::WindowAttributes& a) { a.frameRate = 1e-300; }},
        {"Invalid frame rate 0.001", [](kit::WindowAttributes& a) { a.frameRate = 0.001; }},
        {"Invalid frame rate nan", [](kit::WindowAttributes& a) { a.frameRate = std::nan(""); }},
        {"Invalid frame rate inf",
         [](kit::WindowAttributes& a) { a.frameRate = std::numeric_limits<double>::infinity(); }},
        {"Invalid frame rate 1e+06", [](kit::WindowAttributes& a) { a.frameRate = 1e6; }},
        {"Invalid window size 20000x600", [](kit::WindowAttributes& a) { a.width = 20000; }},
        {"Invalid window position 536805376,0", [](kit::WindowAttributes& a) { a.x = 0x1FFF0000; }},
        {"Invalid window position 0,-40000", [](kit::WindowAttributes& a) { a.y = -40000; }},
        {"Invalid rendering context: antialiasing -1, colour depth 32",
         [](kit::WindowAttributes& a) { a.context.antialiasing = -1; }},
        {"Invalid rendering context: antialiasing 0, colour depth 0",
         [](kit::WindowAttributes& a) { a.context.colorDepth = 0; }},
    };
    for (const auto& [message, fault] : faults) {
        kit::WindowAttributes attributes;
        fault(attributes);
        try {
            app.createWindow(attributes);
            // Reached only if createWindow accepts the attributes; a kit::Error skips it and has
            // its message compared instead.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const kit::Error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // None of the refused attribute sets leaves a window behind.
    EXPECT_EQ(app.window(), nullptr);
}

TEST(Application, NoBackendIsAClearError) {
    EXPECT_FALSE(kit::Backend::inUse());
    // Without a backend, the timer raises rather than returning a value.
    EXPECT_THROW(kit::System::getTimer(), kit::Error);
    {
        HeadlessBackend backend;
        EXPECT_TRUE(kit::Backend::inUse());
    }
    // inUse() follows the backend's lifetime: it turns false once the backend's scope ends.
    EXPECT_FALSE(kit::Backend::inUse()) << "a backend in use until it goes";
}

TEST(Preloader, LoadCompletesOnceAtTheFirstTurnBeforeTheFirstFrame) {
    test::HeadlessApp headless;
    std::vector<std::string> order;
    headless.app.preloader().onComplete.add([&] { order.push_back("complete"); });
    headless.stage().addEventListener(Event::ENTER_FRAME,
                                      [&](const Event&) { order.push_back("frame"); });
    headless.app.preloader().load();
    // A second load before the loop turns adds no second completion, and complete() stays false
    // until that turn.
    headless.app.preloader().load();
    EXPECT_FALSE(headless.app.preloader().complete());
    headless.backend.runFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "frame", "frame"}));
}

TEST(Preloader, StartCompletesOnTheSpot) {
    HeadlessBackend backend;
    kit::Preloader preloader;
    int completions = 0;
    preloader.onComplete.add([&] { ++completions; });
    preloader.update(0, 0);
    // start() completes at once, without waiting for the loop, and a repeated start does not
    // complete again.
    preloader.start();
    preloader.start();
    EXPECT_EQ(completions, 1);
}

TEST(Preloader, AQueuedCompletionOfAGonePreloaderDoesNothing) {
    test::HeadlessApp headless;
    int completions = 0;
    {
        kit::Preloader preloader;
        preloader.onComplete.add([&] { ++completions; });
        preloader.load();
    }
    headless.backend.runFrames(1);
    // The queued completion finds its preloader gone, and its handler is never called.
    EXPECT_EQ(completions, 0);
}

} // namespace
