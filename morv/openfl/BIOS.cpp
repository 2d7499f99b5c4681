/*
 * Ties the console to the kit's stage. The constructor subscribes to the stage's enterFrame, and
 * onEnterFrame drives the console's update and render. connect subscribes key, text, mouse, pad
 * and (with autosize) resize events and forwards each to the console's keyboard, mouse or
 * controller 0. The create methods build the kit-backed CRT, mixer, buffers and storage. The CRT's
 * BitmapData is also shown in bitmap_, which resize fits to the stage. Every subscription lives in
 * frame_ or connection_, so clearing connection_ drops the listeners of an earlier connect.
 */
#include "morv/openfl/BIOS.h"

#include "morv/Arith.h"
#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "morv/input/Mouse.h"
#include "morv/openfl/AudioBuffer.h"
#include "morv/openfl/AudioMixer.h"
#include "morv/openfl/CRT.h"
#include "morv/storage/Storage.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/GameInput.h"
#include "kit/Stage.h"
#include "kit/System.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace morv::openfl {

namespace {

// The pad's buttons that drive controller 0; every other control is ignored.
std::optional<input::ControllerButton> padButton(std::string_view id) {
    using input::ControllerButton;
    // A linear search over ten entries; an id that is not listed, such as "BUTTON_5", gives
    // nullopt, and onPadChange then ignores the control.
    static constexpr std::pair<std::string_view, ControllerButton> TABLE[] = {
        {"BUTTON_0", ControllerButton::A},      {"BUTTON_1", ControllerButton::B},
        {"BUTTON_2", ControllerButton::X},      {"BUTTON_3", ControllerButton::Y},
        {"BUTTON_4", ControllerButton::SELECT}, {"BUTTON_6", ControllerButton::START},
        {"BUTTON_11", ControllerButton::UP},    {"BUTTON_12", ControllerButton::DOWN},
        {"BUTTON_13", ControllerButton::LEFT},  {"BUTTON_14", ControllerButton::RIGTH},
    };
    for (const auto& [name, button] : TABLE) {
        if (name == id) {
            return button;
        }
    }
    return std::nullopt;
}

// Both the constructor (through listen) and resize reach the stage through this, so a container
// taken off the stage raises NOT_ON_STAGE there rather than dereferencing null.
kit::Stage& stageOf(const kit::DisplayObjectContainer& container) {
    kit::Stage* stage = container.stage();
    if (stage == nullptr) {
        throw Error(BIOS::NOT_ON_STAGE);
    }
    return *stage;
}

} // namespace

// The enterFrame subscription is made here, before any console is known; onEnterFrame returns at
// once until connect sets morv_.
BIOS::BIOS(kit::DisplayObjectContainer& container, bool autosize)
    : bios::BIOS("OpenFL"), container_(container), autosize_(autosize) {
    frame_ = listen<kit::Event>(kit::Event::ENTER_FRAME,
                                [](BIOS& bios, const kit::Event&) { bios.onEnterFrame(); });
}

BIOS::~BIOS() = default;

// fn is copied into the wrapper and called with the BIOS, so every handler can be a captureless
// lambda that reaches state through its bios parameter.
template <class E, class F>
kit::Subscription BIOS::listen(const char* type, F fn) {
    // The subscription goes with the BIOS, so the listener never outlives it.
    return stageOf(container_).subscribe<E>(type, [this, fn](const E& event) { fn(*this, event); });
}

void BIOS::connect(MORV& console) {
    // Cleared first, so the previous connect's stage listeners and the per-control pad listeners
    // it added are all dropped before the new ones go in.
    connection_.clear();
    // Set before any listener exists, because the handlers below dereference morv_ without
    // checking it.
    morv_ = &console;
    connection_.push_back(listen<kit::KeyboardEvent>(
        kit::KeyboardEvent::KEY_DOWN, [](BIOS& bios, const kit::KeyboardEvent& event) {
            bios.morv_->keyboard->keyDown(event.keyCode());
        }));
    connection_.push_back(listen<kit::TextEvent>(kit::TextEvent::TEXT_INPUT,
                                                 [](BIOS& bios, const kit::TextEvent& event) {
                                                     bios.morv_->keyboard->input(event.text());
                                                 }));
    connection_.push_back(listen<kit::KeyboardEvent>(
        kit::KeyboardEvent::KEY_UP, [](BIOS& bios, const kit::KeyboardEvent& event) {
            bios.morv_->keyboard->keyUp(event.keyCode());
        }));
    connection_.push_back(listen<kit::MouseEvent>(
        kit::MouseEvent::MOUSE_MOVE,
        [](BIOS& bios, const kit::MouseEvent& event) { bios.onMouse(event, MouseAction::MOVE); }));
    connection_.push_back(listen<kit::MouseEvent>(
        kit::MouseEvent::MOUSE_DOWN,
        [](BIOS& bios, const kit::MouseEvent& event) { bios.onMouse(event, MouseAction::DOWN); }));
    connection_.push_back(listen<kit::MouseEvent>(
        kit::MouseEvent::MOUSE_UP,
        [](BIOS& bios, const kit::MouseEvent& event) { bios.onMouse(event, MouseAction::UP); }));

    // The kit keeps the GameInput object, its devices and their controls. A
    // new object announces every connected pad again, so the pads of an
    // earlier connect are heard once more through this one.
    connection_.push_back(kit::GameInput::create()->subscribe<kit::GameInputEvent>(
        kit::GameInputEvent::DEVICE_ADDED, [this](const kit::GameInputEvent& event) {
            // Each control's CHANGE subscription is pushed onto connection_ from inside this
            // callback, so the next connect's clear removes it with the rest.
            kit::GameInputDevice& device = *event.device();
            const int count = device.numControls();
            for (int i = 0; i < count; ++i) {
                const std::shared_ptr<kit::GameInputControl> control = device.getControlAt(i);
                kit::GameInputControl* observed = control.get();
                connection_.push_back(
                    control->subscribe(kit::Event::CHANGE, [this, observed](const kit::Event&) {
                        onPadChange(*observed);
                    }));
            }
            // The device is enabled only after every one of its controls has a listener.
            device.setEnabled(true);
        }));

    // The immediate resize fits a bitmap made before this connect; resize does nothing if
    // createCRT has not run yet.
    if (autosize_) {
        connection_.push_back(listen<kit::Event>(
            kit::Event::RESIZE, [](BIOS& bios, const kit::Event&) { bios.resize(); }));
        resize();
    }
    // Both are reset so that the first frame after every connect, not just the first one, has a dt
    // of 0.
    lastTime_ = getTimer();
    firstFrame_ = true;
}

std::shared_ptr<audio::IAudioBuffer> BIOS::createAudioBuffer(audio::IAudioStream& stream) {
    return std::make_shared<AudioBuffer>(stream);
}

std::unique_ptr<audio::AudioMixer> BIOS::createAudioMixer() {
    return std::make_unique<AudioMixer>();
}

std::unique_ptr<morv::CRT> BIOS::createCRT(int32_t width, int32_t height) {
    // The same BitmapData goes to the displayed Bitmap and to the CRT, so the pixels the CRT
    // writes are what the stage shows.
    auto bitmapData = std::make_shared<kit::BitmapData>(width, height, false);
    bitmap_ = std::make_shared<kit::Bitmap>(bitmapData);
    container_.addChild(bitmap_);
    return std::make_unique<openfl::CRT>(std::move(bitmapData));
}

std::unique_ptr<storage::Storage> BIOS::createStorage() {
    return std::make_unique<storage::Storage>();
}

void BIOS::startup() {}

void BIOS::shutdown() {
    kit::System::exit(0);
}

int32_t BIOS::getTimer() {
    return kit::System::getTimer();
}

void BIOS::onEnterFrame() {
    if (morv_ == nullptr) {
        return;
    }
    const int32_t t = getTimer();
    // The difference of two 32-bit readings, wrapping as they do. The first
    // frame plays no time: what went before it (the rest of the console's
    // construction, the loop's start) is no time of the console's states,
    // and the splash's second would be over before it was shown.
    const auto elapsed =
        firstFrame_
            ? 0
            : static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(lastTime_));
    firstFrame_ = false;
    // elapsed is in milliseconds, so dt is in seconds. A worked wrap: with lastTime_ 2147483000
    // and t at -2147483000, the unsigned difference is 1296, giving dt 1.296.
    morv_->update(elapsed / 1000.0);
    morv_->render();
    // The reading was taken before update, so the time spent in this frame's update and render
    // counts toward the next frame's dt.
    lastTime_ = t;
}

void BIOS::resize() {
    if (!bitmap_) {
        return;
    }
    const kit::Stage& stage = stageOf(container_);
    const kit::BitmapData& data = *bitmap_->bitmapData();
    const double stageWidth = stage.stageWidth();
    const double stageHeight = stage.stageHeight();
    // A worked fit: a 1000 x 600 stage and 320 x 240 data give min(3.125, 2.5) = 2.5. The bitmap
    // becomes 800 x 600, placed at x 100 and y 0.
    const double s = std::min(stageWidth / data.width(), stageHeight / data.height());
    bitmap_->setWidth(data.width() * s);
    bitmap_->setHeight(data.height() * s);
    // Reads back the width just set, so the horizontal margin is shared equally on both sides.
    bitmap_->setX((stageWidth - bitmap_->width()) * 0.5);
    bitmap_->setY((stageHeight - bitmap_->height()) * 0.5);
}

void BIOS::onMouse(const kit::MouseEvent& event, MouseAction action) {
    // On a stage of no size the bitmap has no size either, and no pointer
    // position can be taken back into its pixels.
    if (!bitmap_ || bitmap_->scaleX() == 0 || bitmap_->scaleY() == 0) {
        return;
    }
    // Maps the pointer into the bitmap's own coordinates, undoing its scale and offset. With scale
    // 2.5 at x 100, a stage x of 350 becomes console x 100.
    const kit::Point p = bitmap_->globalToLocal({event.localX(), event.localY()});
    const int32_t x = toInt(p.x);
    const int32_t y = toInt(p.y);
    switch (action) {
    case MouseAction::MOVE:
        morv_->mouse->moveTo(x, y);
        break;
    case MouseAction::DOWN:
        // Every press and release is reported as the left button.
        morv_->mouse->push(input::MouseButton::LEFT, x, y);
        break;
    case MouseAction::UP:
        morv_->mouse->release(input::MouseButton::LEFT, x, y);
        break;
    }
}

void BIOS::onPadChange(const kit::GameInputControl& control) {
    // Axis controls are skipped before the table lookup. As with every pad handler, this one
    // exists only after connect, so morv_ is set.
    if (control.id().starts_with("AXIS_")) {
        return;
    }
    const std::optional<input::ControllerButton> button = padButton(control.id());
    if (!button) {
        return;
    }
    input::Controller& controller = *morv_->ctrl();
    // Only a value of exactly 1 presses; any other value, including a partial one, releases the
    // button.
    if (control.value() == 1) {
        controller.press(*button);
    } else {
        controller.release(*button);
    }
}

} // namespace morv::openfl
