#pragma once

// TilemapRenderSystem: draws the level's tile layers in order and, right after
// each layer named "units", the sprites of its members (what moves on the
// ground), all in screen coordinates: level position minus the camera scroll.
// It holds the camera and leaves the negated whole part of its scroll in the
// frame buffer, so every later drawing works in level coordinates.
//
// Each layer keeps a picture of itself, drawn once and copied by rows; a
// layer whose cells change (a gate opening) has the changed lines redrawn
// into its picture first, and one the picture cannot stand for is drawn cell
// by cell (see morv/TilemapPicture.h).

#include "src/ecs/RenderSystem.h"

#include "morv/Rom.h"
#include "morv/TilemapPicture.h"
#include "morv/geom/Vec.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morv {
class Tilemap;
}

namespace ecs::systems {

class TilemapRenderSystem : public RenderSystem {
public:
    using Layers = std::vector<std::shared_ptr<morv::Tilemap>>;

    TilemapRenderSystem(Layers layers, std::shared_ptr<const morv::SpriteMap> sprites);

    // Kept equal to (scrollX, scrollY); nothing reads it.
    morv::geom::Vec scroll;
    // The largest pixel height of the layers: the map's height, which the
    // camera is clamped to.
    const std::int32_t height;
    // In drawing order.
    const Layers layers;
    const std::shared_ptr<const morv::SpriteMap> sprites;

    double scrollX() const { return scrollX_; }
    double scrollY() const { return scrollY_; }
    // Each writes the value into every layer, into `scroll` and into the
    // system's own scroll, and returns it.
    double set_scrollX(double value);
    double set_scrollY(double value);

    void render(morv::FrameBuffer& target) override;

    // One per layer, in the same order.
    const std::vector<morv::TilemapPicture>& pictures() const { return pictures_; }

private:
    void drawUnits(morv::FrameBuffer& target) const;

    double scrollX_ = 0;
    double scrollY_ = 0;
    std::vector<morv::TilemapPicture> pictures_;
};

} // namespace ecs::systems
