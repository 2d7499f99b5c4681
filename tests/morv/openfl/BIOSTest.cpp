/*
 * Tests the platform BIOS, which attaches a console to a kit container on the stage and turns kit
 * events into console input. Booting through it gives the console an audio mixer, a CRT, storage
 * and an opaque screen bitmap on the container. Stage resizes scale and centre that bitmap, stage
 * mouse positions become console pixels, keys and text reach the keyboard, and pad buttons drive
 * controller 0. Each kit frame feeds the state a dt from the backend's clock and redraws the
 * bitmap, and a connection's listeners go with its console.
 */
#include "morv/openfl/BIOS.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/State.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "morv/input/Mouse.h"
#include "morv/openfl/AudioMixer.h"
#include "morv/openfl/CRT.h"
#include "morv/storage/Storage.h"
#include "tests/support/ExpectError.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessConsole.h"
#include "tests/support/TestConsole.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/GameInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::input::ControllerButton;
using morv::input::ControllerEvent;
using morv::input::MouseEvent;

// Records the dt of every update.
class DtState : public morv::State {
public:
    using State::State;
    void update(double dt) override { dts.push_back(dt); }
    std::vector<double> dts;
};

class BIOSTest : public ::testing::Test {
protected:
    kit::headless::HeadlessBackend& backend() { return console.backend(); }
    kit::Bitmap& bitmap() { return *console.bios->bitmap(); }
    morv::input::Controller& pad0() { return *console->ctrl(0); }

    // The controller events of controller 0, as "DOWN A", "UP A".
    std::vector<std::string>& watchController() {
        pad0().listen([this](const ControllerEvent& event) {
            controllerEvents.push_back(
                std::string(event.kind == ControllerEvent::Kind::BUTTON_DOWN ? "DOWN " : "UP ") +
                std::string(morv::input::name(event.button)));
        });
        return controllerEvents;
    }

    // Booted on a plain cartridge; the console's screen is 256 by 240, as checked on the bitmap
    // below.
    test::HeadlessConsole console{test::plainRom()};
    std::vector<std::string> controllerEvents;
};

TEST_F(BIOSTest, MakesTheDevicesTheConsoleAsksFor) {
    EXPECT_EQ(console.bios->name, "OpenFL");
    EXPECT_EQ(console.bios->console(), &*console);
    EXPECT_TRUE(console.bios->autosize());
    EXPECT_NE(dynamic_cast<morv::openfl::AudioMixer*>(console->audio.get()), nullptr);
    EXPECT_NE(dynamic_cast<morv::openfl::CRT*>(console->crt.get()), nullptr);
    EXPECT_NE(console->storage, nullptr);
    // The screen bitmap: opaque, the console's size, on the container.
    ASSERT_NE(console.bios->bitmap(), nullptr);
    EXPECT_EQ(bitmap().bitmapData()->width(), 256);
    EXPECT_EQ(bitmap().bitmapData()->height(), 240);
    EXPECT_FALSE(bitmap().bitmapData()->transparent());
    EXPECT_EQ(bitmap().parent(), console.root.get());
}

TEST_F(BIOSTest, NeedsItsContainerOnTheStage) {
    kit::MovieClip offStage;
    // A container not under the stage is refused at construction with NOT_ON_STAGE.
    EXPECT_MORV_ERROR(morv::openfl::BIOS{offStage}, morv::openfl::BIOS::NOT_ON_STAGE);
}

TEST_F(BIOSTest, ResizeScalesByOneFactorAndCentres) {
    // Until the first resize the bitmap sits unscaled at the origin.
    EXPECT_EQ(bitmap().width(), 256);
    EXPECT_EQ(bitmap().x(), 0);
    struct Case {
        int stageWidth, stageHeight;
        double scale, x, y, width, height;
    };
    // The scale is the smaller of stage width over 256 and height over 240, with the margin split
    // evenly: 1000 by 720 gives 3 and x = (1000 - 768) / 2 = 116; 800 by 600 gives 2.5 and x = 80;
    // 768 by 1000 gives 3 and y = (1000 - 720) / 2 = 140.
    for (const Case& c :
         {Case{768, 720, 3, 0, 0, 768, 720}, Case{1000, 720, 3, 116, 0, 768, 720},
          Case{800, 600, 2.5, 80, 0, 640, 600}, Case{768, 1000, 3, 0, 140, 768, 720}}) {
        backend().resize(c.stageWidth, c.stageHeight);
        SCOPED_TRACE(std::to_string(c.stageWidth) + "x" + std::to_string(c.stageHeight));
        EXPECT_DOUBLE_EQ(bitmap().scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(bitmap().scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(bitmap().x(), c.x);
        EXPECT_DOUBLE_EQ(bitmap().y(), c.y);
        EXPECT_DOUBLE_EQ(bitmap().width(), c.width);
        EXPECT_DOUBLE_EQ(bitmap().height(), c.height);
    }
}

TEST(BIOSAutosize, WithoutItTheBitmapStaysUnscaled) {
    // The false third argument builds the console without autosize, so a resize leaves scale 1 and
    // position 0.
    test::HeadlessConsole console{test::plainRom(), nullptr, false};
    console.backend().resize(1000, 720);
    EXPECT_EQ(console.bios->bitmap()->scaleX(), 1);
    EXPECT_EQ(console.bios->bitmap()->x(), 0);
}

TEST_F(BIOSTest, MouseTakesConsolePixelsAndWrapsOnlyTheMove) {
    // A stage point maps to the console by subtracting the bitmap's offset, dividing by the scale
    // and truncating toward zero; only moves then wrap.
    backend().resize(1000, 720); // scale 3 at (116, 0)
    std::vector<std::string> presses;
    console->mouse->listen([&](const MouseEvent& event) {
        presses.push_back((event.kind == MouseEvent::Kind::DOWN ? "DOWN " : "UP ") +
                          std::to_string(event.x) + "," + std::to_string(event.y));
    });
    struct Case {
        double stageX, stageY;
        int32_t x, y;
    };
    for (const Case& c : {
             Case{116 + 3 * 10 + 2, 3 * 20 + 1, 10, 20}, // inside a console pixel
             Case{116 - 1.5, 30, 0, 10},                 // half a pixel left: -0.5 truncates to 0
             Case{116 - 4.5, 30, 255, 10},               // one and a half left: -1 wraps
             Case{990, 719, 35, 239},                    // right margin: 291 wraps to 35
         }) {
        // For the last case, 990 - 116 = 874, over 3 is 291.3, truncated to 291 and wrapped to 35;
        // 719 over 3 gives 239.
        backend().mouseMove(c.stageX, c.stageY);
        EXPECT_EQ(console->mouse->x(), c.x) << c.stageX;
        EXPECT_EQ(console->mouse->y(), c.y) << c.stageY;
    }
    // 1.5 pixels left of the screen gives -1, reported as is; the release at 146 gives 30 / 3 =
    // 10.
    backend().mouseDown(116 - 4.5, 30);
    backend().mouseUp(116 + 30, 30);
    EXPECT_EQ(presses, (std::vector<std::string>{"DOWN -1,10", "UP 10,10"}));
    EXPECT_EQ(console->mouse->x(), 35); // presses do not move the pointer
}

TEST_F(BIOSTest, MouseOnAStageOfNoSizeIsIgnored) {
    backend().resize(768, 720);
    backend().mouseMove(30, 30);
    // Once the stage has no width, the move and press after it are dropped: the pointer keeps the
    // (10, 10) that 30 / 3 gave at scale 3, and no button is down.
    console.app.stage().resize(0, 720); // a window shrunk to nothing
    backend().mouseMove(300, 300);
    backend().mouseDown(300, 300);
    EXPECT_EQ(console->mouse->x(), 10);
    EXPECT_EQ(console->mouse->y(), 10);
    EXPECT_FALSE(console->mouse->isDown());
}

TEST_F(BIOSTest, KeysAndTextGoToTheKeyboard) {
    std::vector<morv::input::KeyboardEvent> events;
    console->keyboard->listen(
        [&](const morv::input::KeyboardEvent& event) { events.push_back(event); });
    // Text input arrives as a separate INPUT event between the key's down and up.
    backend().keyDown(40);
    backend().text("ё");
    EXPECT_TRUE(console->keyboard->isDown(40));
    backend().keyUp(40);
    EXPECT_FALSE(console->keyboard->isDown(40));
    using morv::input::KeyboardEvent;
    EXPECT_EQ(events,
              (std::vector<KeyboardEvent>{KeyboardEvent::KEY_DOWN(40), KeyboardEvent::INPUT("ё"),
                                          KeyboardEvent::KEY_UP(40)}));
}

TEST_F(BIOSTest, PadButtonsDriveController0) {
    struct Case {
        const char* id;
        ControllerButton button;
    };
    auto pad = backend().addPad();
    backend().runFrames(1); // the pad is announced
    // These control ids map to controller buttons; others, such as BUTTON_5 and BUTTON_9 in the
    // next test, press nothing.
    for (const Case& c :
         {Case{"BUTTON_0", ControllerButton::A}, Case{"BUTTON_1", ControllerButton::B},
          Case{"BUTTON_2", ControllerButton::X}, Case{"BUTTON_3", ControllerButton::Y},
          Case{"BUTTON_4", ControllerButton::SELECT}, Case{"BUTTON_6", ControllerButton::START},
          Case{"BUTTON_11", ControllerButton::UP}, Case{"BUTTON_12", ControllerButton::DOWN},
          Case{"BUTTON_13", ControllerButton::LEFT}, Case{"BUTTON_14", ControllerButton::RIGTH}}) {
        backend().setControl(*pad, c.id, 1);
        EXPECT_TRUE(pad0().btn(c.button)) << c.id;
        backend().setControl(*pad, c.id, 0);
        EXPECT_FALSE(pad0().btn(c.button)) << c.id;
    }
}

TEST_F(BIOSTest, APadControlPressesExactlyAtValue1) {
    auto pad = backend().addPad();
    backend().runFrames(1);
    watchController();
    // Only a value of exactly 1 is a press: repeating it sends a second DOWN, and 0.5 already
    // counts as a release.
    backend().setControl(*pad, "BUTTON_0", 1);
    backend().setControl(*pad, "BUTTON_0", 1); // no edge detection
    backend().setControl(*pad, "BUTTON_0", 0.5);
    // Trigger, guide and shoulder controls are not mapped, so these add no events.
    backend().setControl(*pad, "AXIS_4", 1);   // a trigger
    backend().setControl(*pad, "BUTTON_5", 1); // guide
    backend().setControl(*pad, "BUTTON_9", 1); // a shoulder
    EXPECT_EQ(controllerEvents, (std::vector<std::string>{"DOWN A", "DOWN A", "UP A"}));
}

TEST_F(BIOSTest, TwoPadsShareController0) {
    auto first = backend().addPad("first");
    auto second = backend().addPad("second");
    backend().runFrames(1);
    // Both pads write the same controller without tracking which holds a button, so the second
    // pad's release clears UP though the first still holds it; controller 1 gets nothing.
    backend().setControl(*first, "BUTTON_11", 1);
    backend().setControl(*second, "BUTTON_11", 1);
    backend().setControl(*second, "BUTTON_11", 0);
    EXPECT_FALSE(pad0().up());
    EXPECT_FALSE(console->ctrl(1)->up());
}

TEST(BIOSFrames, DtIsTheTimeBetweenTimerReadings) {
    DtState* state = nullptr;
    // The first frame plays no time, however long after connect it comes.
    test::HeadlessConsole console{test::plainRom(), [&](morv::MORV& m) -> morv::AnyObject {
                                      auto made = std::make_shared<DtState>(m);
                                      state = made.get();
                                      return made;
                                  }};
    EXPECT_EQ(console.bios->lastTime(), 0);
    console.backend().advanceTime(250);
    // Readings are whole milliseconds and dt is their difference in seconds: the first frame at
    // 250 gives 0, then 266 - 250 = 0.016, 283 - 266 = 0.017, the direct call at 300 gives 0.017
    // and a second call at the same time 0.
    console.backend().runFrames(3); // at 250, 266 and 283 ms; the clock is at 300 after
    console.bios->onEnterFrame();   // at 300
    console.bios->onEnterFrame();   // at 300 again
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->dts, (std::vector<double>{0.0, 0.016, 0.017, 0.017, 0.0}));
}

TEST(BIOSFrames, EachFrameShowsTheConsolePicture) {
    test::HeadlessConsole console{test::plainRom(), [](morv::MORV& m) -> morv::AnyObject {
                                      return std::make_shared<morv::State>(m);
                                  }};
    const kit::BitmapData& data = *console.bios->bitmap()->bitmapData();
    EXPECT_EQ(data.getPixel32(0, 0), 0xFFFFFFFFu); // the kit's fill colour
    // Before any frame the bitmap shows only the kit's fill colour; one frame draws the console
    // picture over both corners checked.
    console.backend().runFrames(1);
    // The state clears to the darkest colour, 0x101010.
    EXPECT_EQ(data.getPixel32(0, 0), 0xFF101010u);
    EXPECT_EQ(data.getPixel32(255, 239), 0xFF101010u);
}

// Consoles booted one after the other on one container, with one pad.
class BIOSConnections : public ::testing::Test {
protected:
    BIOSConnections() {
        // Every console booted by these tests shares this config: the plain cartridge at 256 by
        // 240.
        config->rom = test::plainRom();
        config->resolution = {256, 240};
    }

    // What one key press and one pad press reach: the console's key events
    // and controller 0's button-down events, as "KEY 81", "DOWN A".
    std::vector<std::string> oneKeyAndOnePadPress(morv::MORV& console) {
        std::vector<std::string> heard;
        console.keyboard->listen([&](const morv::input::KeyboardEvent& event) {
            heard.push_back("KEY " + std::to_string(event.code));
        });
        console.ctrl(0)->listen([&](const ControllerEvent& event) {
            if (event.kind == ControllerEvent::Kind::BUTTON_DOWN) {
                heard.push_back("DOWN " + std::string(morv::input::name(event.button)));
            }
        });
        // Key 81 is bound to no controller, so it gives only a key event, and BUTTON_0 only DOWN
        // A; any extra entry would come from a listener of an earlier connection still attached.
        app.backend.keyDown(81); // Q, bound to no controller
        app.backend.setControl(*pad, "BUTTON_0", 1);
        return heard;
    }

    const std::vector<std::string> ONE_EACH = {"KEY 81", "DOWN A"};

    test::HeadlessApp app;
    std::shared_ptr<kit::MovieClip> root = app.stage().addChild(std::make_shared<kit::MovieClip>());
    std::shared_ptr<morv::ConsoleConfig> config = std::make_shared<morv::ConsoleConfig>();
    // One pad, added once, that each booted console must hear through its own listener only.
    std::shared_ptr<kit::GameInputDevice> pad = app.backend.addPad();
};

TEST_F(BIOSConnections, ABIOSTakesItsListenersWithItWhenItGoes) {
    {
        // The console lives only in this scope; its pad listener is attached once a frame
        // announces the pad.
        auto first = morv::MORV::boot(std::make_shared<morv::openfl::BIOS>(*root), config);
        app.backend.runFrames(1); // the pad is announced
        ASSERT_TRUE(pad->button(0)->hasEventListener(kit::Event::CHANGE));
    }
    for (const char* type :
         {kit::Event::ENTER_FRAME, kit::Event::RESIZE, kit::KeyboardEvent::KEY_DOWN,
          kit::KeyboardEvent::KEY_UP, kit::TextEvent::TEXT_INPUT, kit::MouseEvent::MOUSE_MOVE,
          kit::MouseEvent::MOUSE_DOWN, kit::MouseEvent::MOUSE_UP}) {
        // With the console gone, none of the stage event types the BIOS listens to keeps a
        // listener, nor does the pad's first button.
        EXPECT_FALSE(app.stage().hasEventListener(type)) << type;
    }
    EXPECT_FALSE(pad->button(0)->hasEventListener(kit::Event::CHANGE));

    auto second = morv::MORV::boot(std::make_shared<morv::openfl::BIOS>(*root), config);
    app.backend.runFrames(1);
    EXPECT_EQ(oneKeyAndOnePadPress(*second), ONE_EACH);
}

TEST_F(BIOSConnections, ASecondConnectReplacesTheListenersOfTheFirst) {
    auto bios = std::make_shared<morv::openfl::BIOS>(*root);
    auto first = morv::MORV::boot(bios, config);
    app.backend.runFrames(1); // the pad is announced
    // The BIOS observes its console: kept here past it, it is connected to the
    // next one before any frame or input arrives.
    first.reset();
    // The same BIOS booted again after its first console is released must hear each input once,
    // not once per connection.
    auto again = morv::MORV::boot(bios, config);
    app.backend.runFrames(1);
    EXPECT_EQ(oneKeyAndOnePadPress(*again), ONE_EACH);
}

TEST_F(BIOSTest, ShutdownEndsTheProcessWith0) {
    // poweroff inside the main loop ends it with exit code 0, which the backend also records.
    EXPECT_EQ(backend().runMain([&] { console->poweroff(); }), 0);
    EXPECT_EQ(backend().exitCode(), 0);
}

} // namespace
