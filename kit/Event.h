#pragma once

// The events kit dispatches: a base carrying the type name ("enterFrame",
// "resize", ...) and one subclass per payload (key code, text, pointer position,
// full-screen state, game-input device).

#include <memory>
#include <string>

namespace kit {

class GameInputDevice;

class Event {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

private:
    std::string type_;
    bool bubbles_;
    bool cancelable_;
};

// "keyDown" (also for every repeat of a held key) and "keyUp"; codes as in kit/Keyboard.h.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, int keyCode) : Event(std::move(type)), keyCode_(keyCode) {}
    int keyCode() const { return keyCode_; }

private:
    int keyCode_;
};

// "textInput": the text typed, in UTF-8.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    TextEvent(std::string type, std::string text)
        : Event(std::move(type)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// "mouseMove", and "mouseDown" and "mouseUp" of the primary button. Mouse events
// are dispatched on the stage, so the local position is in stage pixels.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";

    MouseEvent(std::string type, double localX, double localY)
        : Event(std::move(type)), localX_(localX), localY_(localY) {}
    double localX() const { return localX_; }
    double localY() const { return localY_; }

private:
    double localX_;
    double localY_;
};

class FullScreenEvent : public Event {
public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    FullScreenEvent(std::string type, bool bubbles, bool cancelable, bool fullScreen,
                    bool interactive)
        : Event(std::move(type), bubbles, cancelable), fullScreen_(fullScreen),
          interactive_(interactive) {}
    bool fullScreen() const { return fullScreen_; }
    bool interactive() const { return interactive_; }

private:
    bool fullScreen_;
    bool interactive_;
};

// "deviceAdded" and "deviceRemoved" on every GameInput object.
class GameInputEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    GameInputEvent(std::string type, std::shared_ptr<GameInputDevice> device)
        : Event(std::move(type)), device_(std::move(device)) {}
    const std::shared_ptr<GameInputDevice>& device() const { return device_; }

private:
    std::shared_ptr<GameInputDevice> device_;
};

} // namespace kit
