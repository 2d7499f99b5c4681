#pragma once

// DEZMain: the game's root display object. On the stage it makes the console's
// BIOS with itself as the display container and boots the console with the
// game's configuration (MORVConfig.h); the whole start-up, first state
// included, runs inside boot().
//
// It owns the console, which owns the BIOS; the BIOS observes this object,
// and the display list above keeps it (and so all three) for the life of the
// stage.

#include "kit/DisplayObjectContainer.h"

#include <memory>

namespace morv {
class MORV;
}

class DEZMain : public kit::Sprite {
public:
    ~DEZMain() override;

    // Null until boot().
    morv::MORV* console() const { return console_.get(); }

protected:
    DEZMain();

    // Needs this object on the stage.
    void boot();

private:
    std::unique_ptr<morv::MORV> console_;
};
