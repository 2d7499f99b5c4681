/*
 * These tests drive a test::HeadlessApp's backend in place of a real window. They push keys, text,
 * mouse and resize input, run frames on a virtual clock, and check what stage listeners hear and
 * in what order. Other tests check which bitmaps the backend records per frame, how compose paints
 * a frame, how message boxes and exit codes are kept, and which calls are refused.
 */
#include "kit/headless/HeadlessBackend.h"

#include "kit/Bitmap.h"
#include "kit/Keyboard.h"
#include "kit/System.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::Event;
using kit::KeyboardEvent;
using kit::MouseEvent;
using kit::TextEvent;

// Input given between runFrames calls is delivered in the order it was given, ahead of the next
// frame's "enterFrame". Two keyDowns for the same key arrive as two events; nothing folds them
// into a repeat.
TEST(HeadlessBackend, DeliversInputOneEventAtATimeInTheOrderItCame) {
    test::HeadlessApp headless;
    kit::Stage& stage = headless.stage();
    std::vector<std::string> events;
    auto record = [&](const std::string& what) { events.push_back(what); };
    stage.addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [&](const KeyboardEvent& e) {
        record("keyDown " + std::to_string(e.keyCode()));
    });
    stage.addEventListener<KeyboardEvent>(KeyboardEvent::KEY_UP, [&](const KeyboardEvent& e) {
        record("keyUp " + std::to_string(e.keyCode()));
    });
    stage.addEventListener<TextEvent>(TextEvent::TEXT_INPUT,
                                      [&](const TextEvent& e) { record("text " + e.text()); });
    for (const char* type :
         {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP}) {
        // The listener captures type by value, since the loop variable would be gone by the time
        // the listener runs.
        stage.addEventListener<MouseEvent>(type, [&, type](const MouseEvent& e) {
            record(std::string(type) + " " + std::to_string(static_cast<int>(e.localX())) + "," +
                   std::to_string(static_cast<int>(e.localY())));
        });
    }
    stage.addEventListener(Event::RESIZE, [&](const Event&) {
        record("resize " + std::to_string(stage.stageWidth()) + "x" +
               std::to_string(stage.stageHeight()));
    });
    stage.addEventListener(Event::ENTER_FRAME, [&](const Event&) { record("frame"); });
    // A listener added second hears every event after the first.
    stage.addEventListener(KeyboardEvent::KEY_DOWN, [&](const Event&) { record("second"); });

    auto& backend = headless.backend;
    backend.keyDown(kit::Keyboard::SPACE);
    backend.keyDown(kit::Keyboard::SPACE);
    backend.text("ж");
    // The frame runs after the input queued before it, so "frame" follows "text ж" in the record.
    backend.runFrames(1);
    backend.keyUp(kit::Keyboard::SPACE);
    backend.mouseMove(10, 20);
    backend.mouseDown(11, 21);
    backend.mouseUp(12, 22);
    backend.resize(1000, 720);
    backend.runFrames(1);
    // Keyboard::SPACE reports keyCode 32. "second" follows each keyDown because listeners for one
    // type run in the order they were added.
    EXPECT_EQ(events,
              (std::vector<std::string>{"keyDown 32", "second", "keyDown 32", "second", "text ж",
                                        "frame", "keyUp 32", "mouseMove 10,20", "mouseDown 11,21",
                                        "mouseUp 12,22", "resize 1000x720", "frame"}));
}

// Frame times come from n * 1000 / 30 truncated, not from adding 33 each time: the fourth frame is
// at 100, not 99. advanceTime moves the clock without running a frame, so framesRun stays 5. The
// fifth frame lands at its 133 ms slot plus the 1000 ms added, which is 1133.
TEST(HeadlessBackend, FramesRunAtTheWindowsFrameRateOnTheVirtualClock) {
    kit::WindowAttributes attributes = test::HeadlessApp::defaultAttributes();
    attributes.frameRate = 30;
    test::HeadlessApp headless(attributes);
    std::vector<int> times;
    headless.stage().addEventListener(
        Event::ENTER_FRAME, [&](const Event&) { times.push_back(kit::System::getTimer()); });
    headless.backend.runFrames(4);
    headless.backend.advanceTime(1000);
    headless.backend.runFrames(1);
    EXPECT_EQ(times, (std::vector<int>{0, 33, 66, 100, 1133}));
    EXPECT_EQ(headless.backend.framesRun(), 5);
    EXPECT_THROW(headless.backend.advanceTime(-1), kit::Error);
}

// A clock of given steps, repeated, in place of the frame rate; empty steps
// give the frame rate back.
TEST(HeadlessBackend, FramesRunOnTheClocksStepsWhenGivenThem) {
    test::HeadlessApp headless(test::HeadlessApp::defaultAttributes());
    std::vector<int> times;
    headless.stage().addEventListener(
        Event::ENTER_FRAME, [&](const Event&) { times.push_back(kit::System::getTimer()); });
    // The steps cycle: 0, +16 = 16, +250 = 266, +17 = 283, +16 = 299.
    headless.backend.setFrameSteps({16, 250, 17});
    headless.backend.runFrames(5);
    headless.backend.setFrameSteps({});
    headless.backend.runFrames(2);
    // After the steps are cleared, the gap that follows the fifth stepped frame is still 250, the
    // cycle's next step. Only then does the default rate's 16 ms gap return: 299 + 250 = 549, then
    // 565.
    EXPECT_EQ(times, (std::vector<int>{0, 16, 266, 283, 299, 549, 565}));
    // A negative step is refused anywhere in the list.
    EXPECT_THROW(headless.backend.setFrameSteps({16, -1}), kit::Error);
}

// Frame work runs in place of "enterFrame", after the frame's queued work,
// on the same clock; without it "enterFrame" comes back.
TEST(HeadlessBackend, FrameWorkRunsInPlaceOfEnterFrame) {
    // Posted work runs before the first frame's work. Frame work sees the default clock, 0 then
    // 16. Clearing it brings back "enterFrame" for the third frame, and frames with work still
    // count in framesRun.
    test::HeadlessApp headless(test::HeadlessApp::defaultAttributes());
    std::vector<std::string> seen;
    headless.stage().addEventListener(Event::ENTER_FRAME,
                                      [&](const Event&) { seen.push_back("enterFrame"); });
    headless.backend.setFrameWork(
        [&] { seen.push_back("work at " + std::to_string(kit::System::getTimer())); });
    headless.backend.mainQueue().post([&] { seen.push_back("queued"); });
    headless.backend.runFrames(2);
    headless.backend.setFrameWork({});
    headless.backend.runFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"queued", "work at 0", "work at 16", "enterFrame"}));
    EXPECT_EQ(headless.backend.framesRun(), 3);
}

// The layer's width is the 2-pixel bitmap scaled by 3, while its picture keeps the 2x2 source
// pixels. With a history of 2, only the last two of three frames are kept.
TEST(HeadlessBackend, RecordsTheBitmapsAfterEachFrame) {
    test::HeadlessApp headless;
    auto data = std::make_shared<kit::BitmapData>(2, 2, false, 0xFF000000);
    auto bitmap = headless.stage().addChild(std::make_shared<kit::Bitmap>(data));
    bitmap->setScaleX(3);
    bitmap->setScaleY(3);
    headless.stage().addEventListener(Event::ENTER_FRAME, [&](const Event&) {
        // Frames alternate between writing column 0 and column 1. Writes accumulate in data, so by
        // the second frame both pixels of row 0 are red.
        data->setPixel32(headless.backend.framesRun() % 2, 0, 0xFFFF0000);
    });
    headless.backend.setFrameHistory(2);
    headless.backend.runFrames(3);
    ASSERT_EQ(headless.backend.frames().size(), 2u);
    const kit::headless::Frame& frame = headless.backend.lastFrame();
    EXPECT_EQ(frame.index, 2);
    // At the default rate the third frame (index 2) is at 33 ms.
    EXPECT_EQ(frame.time, 33);
    ASSERT_EQ(frame.layers.size(), 1u);
    EXPECT_EQ(frame.layers[0].width, 6);
    EXPECT_EQ(frame.layers[0].picture.pixels,
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFF000000}));
    EXPECT_EQ(headless.backend.frames().front().layers[0].picture.pixels[1], 0xFFFF0000u);
}

// A 2x1 picture drawn into a 4x2 layer at 1,1 covers 2 columns and 2 rows per source pixel. Every
// pixel outside the layer shows the background, with 0xFF alpha added to 0x00FF00.
TEST(HeadlessBackend, ComposesFramesAsTheWindowShowsThem) {
    kit::headless::Frame frame;
    frame.stageWidth = 8;
    frame.stageHeight = 4;
    frame.background = 0x00FF00;
    kit::headless::Layer layer;
    layer.x = 1;
    layer.y = 1;
    layer.width = 4;
    layer.height = 2;
    layer.picture.width = 2;
    layer.picture.height = 1;
    layer.picture.pixels = {0xFF000001, 0xFF000002};
    frame.layers.push_back(layer);
    const kit::headless::Image image = kit::headless::compose(frame);
    ASSERT_EQ(image.width, 8);
    const std::uint32_t G = 0xFF00FF00, A = 0xFF000001, B = 0xFF000002;
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{G, G, G, G, G, G, G, G, //
                                                        G, A, A, B, B, G, G, G, //
                                                        G, A, A, B, B, G, G, G, //
                                                        G, G, G, G, G, G, G, G}));
}

TEST(HeadlessBackend, RecordsMessageBoxesAndTheExitCode) {
    test::HeadlessApp headless;
    kit::System::showMessageBox("Error", "null");
    ASSERT_EQ(headless.backend.messageBoxes().size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes()[0].title, "Error");
    EXPECT_EQ(headless.backend.messageBoxes()[0].message, "null");
    // No exit code is held until System::exit is called.
    EXPECT_FALSE(headless.backend.exitCode());
    // An exit inside a frame ends the run there.
    int frames = 0;
    headless.stage().addEventListener(Event::ENTER_FRAME, [&](const Event&) {
        if (++frames == 3) {
            kit::System::exit(-1);
        }
    });
    // Exiting in the third "enterFrame" stops runFrames(10) there, and runMain returns the code
    // given.
    EXPECT_EQ(headless.backend.runMain([&] { headless.backend.runFrames(10); }), -1);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(headless.backend.exitCode(), -1);
    // A later run that does not exit returns 0.
    EXPECT_EQ(headless.backend.runMain([] {}), 0);
}

// A backend with no window refuses to run frames, take input, or give a last frame. Once a window
// exists, a resize with a zero or negative side is refused.
TEST(HeadlessBackend, RefusesDrivingWithoutAWindowAndBadSizes) {
    kit::headless::HeadlessBackend backend;
    EXPECT_THROW(backend.runFrames(1), kit::Error);
    EXPECT_THROW(backend.keyDown(13), kit::Error);
    EXPECT_THROW(backend.lastFrame(), kit::Error);
    kit::Application app;
    app.createWindow(test::HeadlessApp::defaultAttributes());
    EXPECT_THROW(backend.resize(0, 100), kit::Error);
    EXPECT_THROW(backend.resize(100, -5), kit::Error);
}

} // namespace
