#pragma once

// The headless backend: no platform at all, for tests and CI. Its clock is
// virtual and moves only when a test advances it (runFrames advances it by one
// frame interval per frame), and the sound that plays meanwhile is mixed and
// dropped, so sounds end at the same virtual times as they would on a device.
// A test drives it like a person: keys, text, the mouse, window sizes, game
// pads, frames; input is dispatched on the stage at once, between frames.
// It records what a person would have seen and heard: the bitmaps after each
// frame, the sounds started, refused, stopped and completed with their times,
// the message boxes and the exit code. exit() throws kit::Exit, which unwinds
// to the test (runMain catches it).

#include "kit/Backend.h"
#include "kit/Exit.h"
#include "kit/GameInput.h"
#include "kit/Stage.h"
#include "kit/headless/Frame.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::headless {

struct SoundLogEntry {
    SoundEvent::Kind kind;
    // The clock when it happened.
    int time;
    const Sound* sound;
    std::uint32_t channel;
    // Milliseconds into the sound.
    double position;
};

struct MessageBoxRecord {
    std::string title;
    std::string message;
};

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // ---- Backend ----
    int getTimer() override { return time_; }
    void openWindow(Window& window) override;
    // Runs the script (setScript), then returns 0.
    int exec(Application& application) override;
    void lockAudio() override {}
    void unlockAudio() override {}
    void showMessageBox(const std::string& title, const std::string& message) override;
    [[noreturn]] void exit(int code) override;
    void soundEvent(const SoundEvent& event) override;

    // ---- Driving ----

    // What exec runs in place of a real loop, typically runFrames and input.
    void setScript(std::function<void()> script) { script_ = std::move(script); }
    // Runs a process entry: returns the code it exits with, 0 when it returns.
    int runMain(const std::function<void()>& main);

    // Moves the clock on by ms (>= 0), mixing the sound that plays meanwhile.
    void advanceTime(int ms);

    // Runs frames of the application's window: each is one turn of the loop
    // (queued work, sound completions, "enterFrame" or the frame work of
    // setFrameWork, the picture recorded),
    // then the clock moves on to the next frame at the window's frame rate,
    // or by the steps of setFrameSteps.
    void runFrames(int count);
    // The clock's moves after each frame, in ms (each >= 0), taken in turn
    // and repeated, in place of the window's frame rate: a clock of uneven
    // frames, or one with a stall. Empty goes back to the frame rate.
    void setFrameSteps(std::vector<int> steps);
    // What each frame runs in place of dispatching "enterFrame" (queued work
    // and sound completions still come first): a test that drives its console
    // with times the millisecond clock cannot give, such as exact sixtieths
    // of a second. Empty goes back to "enterFrame".
    void setFrameWork(std::function<void()> work) { frameWork_ = std::move(work); }

    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void text(const std::string& text);
    void mouseMove(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    // The window takes the size: the stage is resized, then "resize" dispatched.
    void resize(int width, int height);

    // A connected pad, announced to every GameInput object at the next turn.
    std::shared_ptr<GameInputDevice> addPad(const std::string& name = "Headless pad");
    void removePad(const std::shared_ptr<GameInputDevice>& pad);
    // Reports a value for the pad's control with that id ("BUTTON_0", "AXIS_1").
    void setControl(GameInputDevice& pad, const std::string& controlId, double value);

    // ---- What was seen and heard ----

    int framesRun() const { return framesRun_; }
    // The most recent frames, oldest first; at most frameHistory() of them.
    const std::deque<Frame>& frames() const { return frames_; }
    // Raises kit::Error before the first frame.
    const Frame& lastFrame() const;
    std::size_t frameHistory() const { return frameHistory_; }
    void setFrameHistory(std::size_t count);

    const std::vector<SoundLogEntry>& soundLog() const { return soundLog_; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    std::optional<int> exitCode() const { return exitCode_; }

    // Records the stage's picture as a new frame; runFrames calls it after
    // each frame.
    void present(const Stage& stage);

private:
    Stage& stage();

    Window* window_ = nullptr;
    std::function<void()> script_;
    int time_ = 0;
    std::int64_t mixedFrames_ = 0;
    // Fraction of a millisecond carried from one frame interval to the next.
    double frameClock_ = 0;
    std::vector<int> frameSteps_;
    std::function<void()> frameWork_;
    std::size_t nextFrameStep_ = 0;
    int framesRun_ = 0;
    int padsAdded_ = 0;
    std::size_t frameHistory_ = 8;
    std::deque<Frame> frames_;
    std::vector<StageBitmap> bitmaps_;
    std::vector<SoundLogEntry> soundLog_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::optional<int> exitCode_;
};

} // namespace kit::headless
