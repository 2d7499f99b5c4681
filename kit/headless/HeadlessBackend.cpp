/*
 * Implements a backend whose millisecond clock moves only when the test calls advanceTime, either
 * directly or through runFrames. runFrames does one frame's work, records the stage through
 * present, then moves the clock by one frame interval or by the next scripted step. advanceTime
 * turns the clock into a count of sample frames and advances the sound output by the difference.
 * Input methods dispatch on the stage of the current application's window, which stage() checks on
 * every call. exit records the code and throws Exit, and runMain turns that throw into its return
 * value.
 */
#include "kit/headless/HeadlessBackend.h"

#include "kit/Application.h"
#include "kit/Error.h"
#include "kit/Event.h"
#include "kit/Window.h"

#include <cmath>
#include <limits>
#include <utility>

namespace kit::headless {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::openWindow(Window& window) {
    window_ = &window;
}

int HeadlessBackend::exec(Application&) {
    if (script_) {
        // The script runs from a copy, so it can call setScript without destroying the callable
        // that is still running.
        const std::function<void()> script = script_;
        script();
    }
    return 0;
}

void HeadlessBackend::showMessageBox(const std::string& title, const std::string& message) {
    messageBoxes_.push_back(MessageBoxRecord{title, message});
}

void HeadlessBackend::exit(int code) {
    exitCode_ = code;
    // The code is recorded before the throw, so exitCode() holds it even when the Exit unwinds
    // past runMain.
    throw Exit(code);
}

void HeadlessBackend::soundEvent(const SoundEvent& event) {
    soundLog_.push_back(
        SoundLogEntry{event.kind, time_, event.sound, event.channel, event.position});
}

int HeadlessBackend::runMain(const std::function<void()>& main) {
    try {
        main();
    } catch (const Exit& exit) {
        return exit.code();
    }
    return 0;
}

void HeadlessBackend::advanceTime(int ms) {
    // This rejects negative moves and any move that would overflow the int clock: at time_ 100, a
    // move of INT_MAX - 99 is refused.
    if (ms < 0 || ms > std::numeric_limits<int>::max() - time_) {
        throw Error("advanceTime: cannot move the clock by " + std::to_string(ms) + " ms");
    }
    time_ += ms;
    // The target comes from the total time, not from each step, so no rounding is lost: at 44,100
    // Hz, ten 1 ms moves reach 441 frames, where 44 frames per step would reach only 440.
    const std::int64_t target = std::int64_t{time_} * Pcm::RATE / 1000;
    soundOutput().advance(target - mixedFrames_);
    mixedFrames_ = target;
}

Stage& HeadlessBackend::stage() {
    Application* application = Application::current();
    // Input and frames only reach a window that was opened here and is still the current
    // application's window; any other case raises Error.
    if (window_ == nullptr || application == nullptr || application->window() != window_) {
        throw Error("The headless backend has no window");
    }
    return window_->stage();
}

void HeadlessBackend::runFrames(int count) {
    Stage& s = stage();
    // This is in milliseconds: at 60 frames per second it is 16.666….
    const double interval = 1000.0 / window_->frameRate();
    for (int i = 0; i < count; ++i) {
        // With frame work set, the queued work and the sound completions are run here, and the
        // work takes the place of runFrame.
        if (frameWork_) {
            mainQueue().runPending();
            soundOutput().deliverCompletions();
            frameWork_();
        } else {
            runFrame(s);
        }
        // The picture is recorded before the clock moves, so a frame's time is the time when its
        // work ran.
        present(s);
        if (!frameSteps_.empty()) {
            const int step = frameSteps_[nextFrameStep_];
            // The steps repeat: with {10, 0}, the clock moves 10, 0, 10, 0 and so on.
            nextFrameStep_ = (nextFrameStep_ + 1) % frameSteps_.size();
            advanceTime(step);
            continue;
        }
        // The fraction is carried between frames: at 60 fps the steps are 16, 17, 17, which makes
        // 50 ms every three frames.
        const double next = frameClock_ + interval;
        const int step = static_cast<int>(std::floor(next));
        frameClock_ = next - step;
        advanceTime(step);
    }
}

void HeadlessBackend::setFrameSteps(std::vector<int> steps) {
    for (const int step : steps) {
        if (step < 0) {
            throw Error("setFrameSteps: cannot move the clock by " + std::to_string(step) + " ms");
        }
    }
    frameSteps_ = std::move(steps);
    nextFrameStep_ = 0;
}

void HeadlessBackend::present(const Stage& stage) {
    stage.collectBitmaps(bitmaps_);
    Frame frame;
    // With a history of 0, no frame is kept, but framesRun_ still counts each one.
    if (frameHistory_ > 0 && frames_.size() >= frameHistory_) {
        // Reuses the oldest frame's storage.
        frame = std::move(frames_.front());
        frames_.pop_front();
    }
    frame.index = framesRun_++;
    frame.time = time_;
    frame.stageWidth = stage.stageWidth();
    frame.stageHeight = stage.stageHeight();
    frame.background = stage.color();
    // Reused layers keep their pixel buffers, so the assign below can often fill them without a
    // new allocation.
    frame.layers.resize(bitmaps_.size());
    for (std::size_t i = 0; i < bitmaps_.size(); ++i) {
        const StageBitmap& from = bitmaps_[i];
        Layer& layer = frame.layers[i];
        layer.x = from.x;
        layer.y = from.y;
        layer.width = from.width;
        layer.height = from.height;
        layer.transparent = from.data->transparent();
        layer.picture.width = from.data->width();
        layer.picture.height = from.data->height();
        const auto pixels = from.data->pixels();
        layer.picture.pixels.assign(pixels.begin(), pixels.end());
    }
    // bitmaps_ is a member that is emptied after each frame, so its storage is reused by the next
    // present.
    bitmaps_.clear();
    if (frameHistory_ > 0) {
        frames_.push_back(std::move(frame));
    }
}

const Frame& HeadlessBackend::lastFrame() const {
    if (frames_.empty()) {
        throw Error("No frame has been presented");
    }
    return frames_.back();
}

void HeadlessBackend::setFrameHistory(std::size_t count) {
    frameHistory_ = count;
    // Shrinking the history drops the oldest frames first.
    while (frames_.size() > frameHistory_) {
        frames_.pop_front();
    }
}

void HeadlessBackend::keyDown(int keyCode) {
    stage().dispatchEvent(KeyboardEvent(KeyboardEvent::KEY_DOWN, keyCode));
}

void HeadlessBackend::keyUp(int keyCode) {
    stage().dispatchEvent(KeyboardEvent(KeyboardEvent::KEY_UP, keyCode));
}

void HeadlessBackend::text(const std::string& text) {
    stage().dispatchEvent(TextEvent(TextEvent::TEXT_INPUT, text));
}

void HeadlessBackend::mouseMove(double x, double y) {
    stage().dispatchEvent(MouseEvent(MouseEvent::MOUSE_MOVE, x, y));
}

void HeadlessBackend::mouseDown(double x, double y) {
    stage().dispatchEvent(MouseEvent(MouseEvent::MOUSE_DOWN, x, y));
}

void HeadlessBackend::mouseUp(double x, double y) {
    stage().dispatchEvent(MouseEvent(MouseEvent::MOUSE_UP, x, y));
}

void HeadlessBackend::resize(int width, int height) {
    if (width <= 0 || width > WindowAttributes::MAX_SIZE || height <= 0 ||
        height > WindowAttributes::MAX_SIZE) {
        throw Error("resize: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    }
    stage().resize(width, height);
}

std::shared_ptr<GameInputDevice> HeadlessBackend::addPad(const std::string& name) {
    // Ids run headless-0, headless-1 and so on, and are never reused, even after removePad.
    return gameInput().addDevice("headless-" + std::to_string(padsAdded_++), name);
}

void HeadlessBackend::removePad(const std::shared_ptr<GameInputDevice>& pad) {
    gameInput().removeDevice(pad);
}

void HeadlessBackend::setControl(GameInputDevice& pad, const std::string& controlId, double value) {
    // The first control whose id matches takes the value; if none matches, Error is raised.
    for (int i = 0; i < pad.numControls(); ++i) {
        const std::shared_ptr<GameInputControl> control = pad.getControlAt(i);
        if (control->id() == controlId) {
            control->report(value);
            return;
        }
    }
    throw Error("setControl: the pad has no control " + controlId);
}

} // namespace kit::headless
