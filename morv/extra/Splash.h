#pragma once

// Splash: the first screen of a cartridge that holds a sprite named
// "splash". For TIME seconds it shows the palette as vertical colour bars
// waving sideways line by line, a disc in the darkest colour, the splash
// sprite centred on it and the engine's version under it; then it asks its
// state function for the next state and makes that current (replacing
// itself). It takes no input and plays no sound.

#include "morv/State.h"
#include "morv/Timeline.h"

#include <memory>

namespace morv {
class Font;
class Tilemap;
} // namespace morv

namespace morv::extra {

class Splash : public State {
public:
    // Supplies the state that follows; null keeps the splash current.
    using StateFn = Fn<std::shared_ptr<State>()>;

    static constexpr int32_t TIME = 1;
    static constexpr int32_t BAR_SIZE = 8;

    Splash(MORV& console, StateFn stateFn);
    ~Splash() override;

    void update(double dt) override;
    void render(FrameBuffer& frameBuffer) override;

    StateFn stateFn;
    std::shared_ptr<Font> font;
    double phase = 0; // radians, in [0, 2 pi)
    Timeline timeline;
    std::unique_ptr<Tilemap> bgMap;
};

} // namespace morv::extra
