#pragma once

// State: one screen of the console. It owns a frame buffer of the console's
// size and a mixer of its own, is advanced by update(dt) and drawn by
// render(frameBuffer) while it is current, and reacts to input through
// replaceable handler fields (which do nothing until assigned). The base
// update and render run the objects of its update and render lists; render
// first fills the frame buffer it is given with the clear colour.

#include "morv/AnyObject.h"
#include "morv/Fn.h"
#include "morv/FrameBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace morv {

class MORV;

namespace audio {
class AudioMixer;
}
namespace input {
struct ControllerEvent;
struct KeyboardEvent;
struct MouseEvent;
} // namespace input

class State {
public:
    explicit State(MORV& console);
    virtual ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Walks the update list by position, its length read at every step: an
    // item appended during the walk runs in it, an item removed shifts the
    // rest forward.
    virtual void update(double dt);
    // Fills `frameBuffer` (which need not be this state's) with the clear
    // colour unless it is null, then walks the render list the same way.
    virtual void render(FrameBuffer& frameBuffer);

    // Only the first non-null argument counts: `both` goes to both lists.
    void add(const AnyObject& both = nullptr, const AnyObject& updateItem = nullptr,
             const AnyObject& renderItem = nullptr);
    // Removes the first occurrence from the same list or lists.
    void remove(const AnyObject& both = nullptr, const AnyObject& updateItem = nullptr,
                const AnyObject& renderItem = nullptr);

    MORV& morv;
    // Shares the console's sound buffer cache.
    std::unique_ptr<audio::AudioMixer> audio;
    FrameBuffer frameBuffer;
    std::vector<AnyObject> renderList;
    std::vector<AnyObject> updateList;
    // The palette's darkest colour at construction.
    std::optional<int32_t> clearColorIndex;

    Fn<void()> enter = [] {};
    Fn<void()> leave = [] {};
    Fn<void(const input::ControllerEvent&)> controllerEvent = [](const input::ControllerEvent&) {};
    Fn<void(const input::KeyboardEvent&)> keyboardEvent = [](const input::KeyboardEvent&) {};
    Fn<void(const input::MouseEvent&)> mouseEvent = [](const input::MouseEvent&) {};
};

} // namespace morv
