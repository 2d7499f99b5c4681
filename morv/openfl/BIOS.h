#pragma once

// BIOS: the console's device backend on the platform layer. It runs the
// console's frame (update with the time since the last frame, then render)
// on every "enterFrame" of the stage, hands the stage's key, text and mouse
// events and every game pad's buttons to the console's keyboard, mouse and
// controller 0, shows the console's picture in a bitmap scaled by one factor
// to fit the stage and centred, and creates the CRT, mixers, sound buffers
// and storage on the console's request.
//
// The container must be on the stage when the BIOS is made. The console owns
// the BIOS and the BIOS observes the console (from connect on) and the
// container. Its listeners on the stage and the pads' controls go with it,
// and a second connect replaces those of the first, so no input arrives twice.

#include "morv/bios/BIOS.h"

#include "kit/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
class Bitmap;
class DisplayObjectContainer;
class GameInputControl;
class MouseEvent;
} // namespace kit

namespace morv::openfl {

class BIOS : public bios::BIOS {
public:
    static constexpr const char* NOT_ON_STAGE = "The BIOS's container is not on the stage";

    // Listens to the stage's "enterFrame" at once. A container that is not on
    // the stage raises NOT_ON_STAGE.
    explicit BIOS(kit::DisplayObjectContainer& container, bool autosize = true);
    ~BIOS() override;

    // Installs the key, text, mouse and pad listeners (and, with autosize,
    // the resize listener, calling resize() once), in place of those of an
    // earlier connect, then reads the timer.
    void connect(MORV& console) override;
    std::shared_ptr<audio::IAudioBuffer> createAudioBuffer(audio::IAudioStream& stream) override;
    std::unique_ptr<audio::AudioMixer> createAudioMixer() override;
    // An opaque bitmap of that size on the container, unscaled until the next
    // resize().
    std::unique_ptr<morv::CRT> createCRT(int32_t width, int32_t height) override;
    std::unique_ptr<storage::Storage> createStorage() override;
    void startup() override;
    // Ends the process with exit code 0.
    void shutdown() override;
    // The kit's millisecond timer.
    int32_t getTimer() override;

    // One frame: update(dt) with dt the seconds since the previous frame's
    // timer reading (0 in the first frame after connect), then render.
    // Nothing before connect.
    void onEnterFrame();
    // Scales the bitmap by the one factor that fits it into the stage and
    // centres it. Nothing before createCRT.
    void resize();

    const std::shared_ptr<kit::Bitmap>& bitmap() const { return bitmap_; }
    kit::DisplayObjectContainer& container() const { return container_; }
    MORV* console() const { return morv_; }
    bool autosize() const { return autosize_; }
    int32_t lastTime() const { return lastTime_; }

private:
    // A stage listener of the BIOS.
    template <class E, class F>
    kit::Subscription listen(const char* type, F fn);
    enum class MouseAction { MOVE, DOWN, UP };
    void onMouse(const kit::MouseEvent& event, MouseAction action);
    void onPadChange(const kit::GameInputControl& control);

    std::shared_ptr<kit::Bitmap> bitmap_;
    kit::DisplayObjectContainer& container_;
    MORV* morv_ = nullptr;
    bool autosize_;
    int32_t lastTime_ = 0;
    bool firstFrame_ = false;
    // Last, so that the listeners are off before anything they use goes.
    kit::Subscription frame_;
    std::vector<kit::Subscription> connection_;
};

} // namespace morv::openfl
