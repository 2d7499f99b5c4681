#pragma once

// kit: the platform layer under the console. Code above it sees these classes
// only, and cannot tell one backend from another:
//
//   Application  metadata, one Window from WindowAttributes, a Preloader that
//                completes at once, exec() running the loop
//   System       getTimer() (the one millisecond clock), exit(code),
//                setArguments/parseArguments ("--window-NAME=VALUE"),
//                showMessageBox(title, message)
//   Stage, DisplayObjectContainer, Sprite, MovieClip, Bitmap, BitmapData
//                the display list; globalToLocal
//   EventDispatcher and the Event classes
//                "enterFrame", "keyDown", "keyUp", "textInput", "mouseMove",
//                "mouseDown", "mouseUp", "resize" on the stage; key codes in
//                kit/Keyboard.h
//   GameInput, GameInputDevice, GameInputControl
//                "deviceAdded", controls "BUTTON_n" and "AXIS_n" firing "change"
//   Sound, SoundChannel
//                PCM sounds, play(startTime), position, stop, "soundComplete"
//
// Everything runs on the main thread: the backend delivers every event one at a
// time from its loop, and each turn of the loop is, in this order: the input
// events that arrived, the queued work (preloader completion, game-input
// announcements), the sound completions, "enterFrame", then the picture is
// presented. Errors raised by listeners are not caught: they leave exec().
//
// Display objects, bitmap data, sounds and channels are shared
// (std::shared_ptr). A listener that needs the object it listens to captures
// it by raw pointer: the kit keeps the object alive while it can dispatch, and
// no object ends up holding itself.
//
// A Backend provides the platform operations below and owns the shared parts
// every backend uses the same way (the main queue, game-input devices, the
// sound mixer). The backend being constructed becomes the current one; there
// is one at a time. Backends: kit::headless::HeadlessBackend (no platform,
// virtual clock, scripted input) and kit::sdl::SdlBackend.

#include "kit/GameInputHub.h"
#include "kit/MainQueue.h"
#include "kit/SoundOutput.h"

#include <string>

namespace kit {

class Application;
class Stage;
class Window;

class Backend {
public:
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend();

    // The backend in use; raises kit::Error when there is none.
    static Backend& current();
    // Whether a backend is in use.
    static bool inUse();

    // ---- What each backend provides ----

    // Milliseconds since the backend started.
    virtual int getTimer() = 0;

    // Makes the platform's window for window.attributes() and sets the stage
    // to the size the window got (Stage::resize). Called once, by
    // Application::createWindow.
    virtual void openWindow(Window& window) = 0;

    // Runs the loop of the application's window at its frame rate, each turn
    // as described above (runFrame, then the picture of the stage), until the
    // window closes; returns the loop's result (0).
    virtual int exec(Application& application) = 0;

    // The lock the audio callback mixes under; every main-thread use of the
    // mixer holds it.
    virtual void lockAudio() = 0;
    virtual void unlockAudio() = 0;

    // A box with the title, the message and one OK button; where no display is
    // available the message goes to standard error.
    virtual void showMessageBox(const std::string& title, const std::string& message) = 0;

    // Ends the process with the code; a backend that must not end it throws
    // kit::Exit (kit/Exit.h) instead.
    [[noreturn]] virtual void exit(int code) = 0;

    // Sees every sound started, refused, stopped and completed. Does nothing
    // unless a backend wants to record them.
    virtual void soundEvent(const SoundEvent& event);

    // ---- Shared parts ----

    MainQueue& mainQueue() { return mainQueue_; }
    GameInputHub& gameInput() { return gameInput_; }
    SoundOutput& soundOutput() { return soundOutput_; }

protected:
    Backend();

    // One turn of the loop without input and picture: the queued work, the
    // sound completions, then "enterFrame" on the stage.
    void runFrame(Stage& stage);

private:
    MainQueue mainQueue_;
    GameInputHub gameInput_{mainQueue_};
    SoundOutput soundOutput_{*this};
};

} // namespace kit
