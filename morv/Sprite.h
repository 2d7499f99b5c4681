#pragma once

// Sprite: a named picture of fixed size with one or more frames of palette
// indices and named animations over ranges of frames. Sprites are drawn by one
// static renderer, `sprite`, driven by a SpriteOptions record, and by thin
// variants that fill in the record for common cases; `sprite_rect` scales a
// frame and `sprite_region` copies a rectangle of one (the fonts' glyph copy).
// Every pixel goes through the target's seti.
//
// The renderer clips against the target's own width and height before seti
// (unless wrapping), so on a frame buffer the clipping happens before the
// frame buffer's scroll; `sprite_rect` and `sprite_region` leave all clipping
// to seti.
//
// A frame index that names no frame draws nothing and reads 0; so does a
// sprite of negative width or height.

#include "morv/Bitmap.h"
#include "morv/IndexMap.h"
#include "morv/Paint.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morv {

class Entity;

struct SpriteFrame {
    // Row-major palette indices, 0 transparent: width x height bytes of its sprite.
    std::vector<uint8_t> data;
    // Milliseconds.
    int32_t duration = 0;

    SpriteFrame(std::vector<uint8_t> data, int32_t duration)
        : data(std::move(data)), duration(duration) {}
};

struct SpriteAnimation {
    std::string name;
    // First and last frame index, inclusive.
    int32_t from = 0;
    int32_t to = 0;
    // 0 forward, 1 backward, 2 ping-pong; other values step forward.
    int32_t direction = 0;
};

// The renderer's options; an absent field leaves the default. The variants
// that set fields write into the caller's record, so a record reused between
// calls keeps what they set.
struct SpriteOptions {
    std::optional<int32_t> frame = std::nullopt;   // 0
    std::optional<double> width = std::nullopt;    // the sprite's width: crop, or repeat the source
    std::optional<double> height = std::nullopt;   // the sprite's height
    std::optional<bool> flipX = std::nullopt;      // false; mirrors within the whole sprite
    std::optional<bool> flipY = std::nullopt;      // false
    std::optional<bool> wrap = std::nullopt;       // false: targets outside the bitmap are dropped
    std::optional<double> scrollX = std::nullopt;  // 0: source offset, wrapping around the sprite
    std::optional<double> scrollY = std::nullopt;  // 0
    std::optional<int32_t> anchorX = std::nullopt; // 0: whole pixels left, after rounding
    std::optional<int32_t> anchorY = std::nullopt; // 0: whole pixels up
    std::optional<double> x = std::nullopt;        // 0
    std::optional<double> y = std::nullopt;        // 0
    std::optional<double> pivotX = std::nullopt;   // none: fraction of the drawn width landing on x
    std::optional<double> pivotY = std::nullopt;   // none
};

class Sprite : public std::enable_shared_from_this<Sprite> {
public:
    using Frames = std::vector<SpriteFrame>;
    using Animations = std::map<std::string, SpriteAnimation>;

    // Raises "Invalid frame size" when a frame's data is not width x height bytes.
    Sprite(std::string name, int32_t width, int32_t height, int32_t x = 0, int32_t y = 0,
           Frames frames = {}, Animations animations = {});

    std::string name;
    Animations animations;
    // Stored only; neither `entity` nor the drawing reads them.
    double x;
    double y;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const Frames& frames() const { return frames_; }
    // The frame of that index, null when there is none.
    const SpriteFrame* frame(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < frames_.size()
                   ? &frames_[static_cast<size_t>(index)]
                   : nullptr;
    }

    // Adds or replaces the animation of that name.
    void add_animation(const std::string& name, int32_t from, int32_t to, int32_t direction);
    // Raises "Invalid frame size" (and keeps the frames it had) unless data
    // holds width x height bytes.
    void add_frame(std::vector<uint8_t> data, int32_t duration);
    // A new instance of this sprite, not playing, at (x, y). The sprite must be
    // owned by a shared_ptr.
    Entity entity(double x = 0, double y = 0, std::shared_ptr<IndexMap> colorMap = nullptr);
    // Byte x + y * width of the frame; 0 outside its data or for no frame.
    int32_t get(int32_t frame, int32_t x, int32_t y) const;

    // The renderer. Raises "Mod by 0 Error." for a sprite of width or height
    // 0 as soon as a pixel is processed, and with wrap for a bitmap of width
    // or height 0 once a non-zero pixel is reached.
    static Bitmap& sprite(Bitmap& bitmap, const Sprite& sprite, const SpriteOptions& options,
                          const IndexMap* colorMap = nullptr);

    // Without options at (x, y); with options exactly as they say (x and y unused).
    static Bitmap& sprite_xy(Bitmap& bitmap, const Sprite& sprite, double x = 0, double y = 0,
                             const SpriteOptions* options = nullptr,
                             const IndexMap* colorMap = nullptr);

    // Frame scaled to width x height at (x, y): every target pixel samples the
    // source at the same fraction of its size. No flips, wrap or colour map.
    static Bitmap& sprite_rect(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                               double width, double height, int32_t frame = 0);

    // Copies the rectangle (srcX, srcY, width, height) of the frame to (x, y).
    // The colour map maps 0 too; columns beyond the sprite's width read into
    // the next source row.
    static Bitmap& sprite_region(Bitmap& bitmap, const Sprite& sprite, int32_t srcX, int32_t srcY,
                                 int32_t width, int32_t height, int32_t x, int32_t y,
                                 int32_t frame = 0, const IndexMap* colorMap = nullptr);

    // Sets the record's pivotX and pivotY, then the renderer.
    static Bitmap& sprite_pivot(Bitmap& bitmap, const Sprite& sprite, SpriteOptions& options,
                                double pivotX = 0.5, double pivotY = 0.5,
                                const IndexMap* colorMap = nullptr);
    static Bitmap& sprite_pivot(Bitmap& bitmap, const Sprite& sprite, SpriteOptions&& options,
                                double pivotX = 0.5, double pivotY = 0.5,
                                const IndexMap* colorMap = nullptr) {
        return sprite_pivot(bitmap, sprite, options, pivotX, pivotY, colorMap);
    }

    // Takes options, or a new record; sets its x, y, pivotX and pivotY, then
    // the renderer: the point (pivotX, pivotY) of the drawn area lands on (x, y).
    static Bitmap& sprite_pivot_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                                   SpriteOptions* options = nullptr, double pivotX = 0.5,
                                   double pivotY = 0.5, const IndexMap* colorMap = nullptr);
    static Bitmap& sprite_pivot_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                                   SpriteOptions&& options, double pivotX = 0.5,
                                   double pivotY = 0.5, const IndexMap* colorMap = nullptr) {
        return sprite_pivot_xy(bitmap, sprite, x, y, &options, pivotX, pivotY, colorMap);
    }

    template <PointLike V>
    static Bitmap& sprite_pivot_v(Bitmap& bitmap, const Sprite& sprite, const V& pos,
                                  SpriteOptions* options = nullptr, double pivotX = 0.5,
                                  double pivotY = 0.5, const IndexMap* colorMap = nullptr) {
        return sprite_pivot_xy(bitmap, sprite, pos.x, pos.y, options, pivotX, pivotY, colorMap);
    }
    template <PointLike V>
    static Bitmap& sprite_pivot_v(Bitmap& bitmap, const Sprite& sprite, const V& pos,
                                  SpriteOptions&& options, double pivotX = 0.5, double pivotY = 0.5,
                                  const IndexMap* colorMap = nullptr) {
        return sprite_pivot_xy(bitmap, sprite, pos.x, pos.y, &options, pivotX, pivotY, colorMap);
    }

    // Sets the record's anchorX and anchorY, then the renderer.
    static Bitmap& sprite_anchor(Bitmap& bitmap, const Sprite& sprite, SpriteOptions& options,
                                 int32_t anchorX = 0, int32_t anchorY = 0,
                                 const IndexMap* colorMap = nullptr);
    static Bitmap& sprite_anchor(Bitmap& bitmap, const Sprite& sprite, SpriteOptions&& options,
                                 int32_t anchorX = 0, int32_t anchorY = 0,
                                 const IndexMap* colorMap = nullptr) {
        return sprite_anchor(bitmap, sprite, options, anchorX, anchorY, colorMap);
    }

    // Takes options, or a new record {x, y}; sets its anchorX and anchorY
    // (not its x and y), then the renderer.
    static Bitmap& sprite_anchor_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                                    SpriteOptions* options = nullptr, int32_t anchorX = 0,
                                    int32_t anchorY = 0, const IndexMap* colorMap = nullptr);
    static Bitmap& sprite_anchor_xy(Bitmap& bitmap, const Sprite& sprite, double x, double y,
                                    SpriteOptions&& options, int32_t anchorX = 0,
                                    int32_t anchorY = 0, const IndexMap* colorMap = nullptr) {
        return sprite_anchor_xy(bitmap, sprite, x, y, &options, anchorX, anchorY, colorMap);
    }

private:
    int32_t width_;
    int32_t height_;
    Frames frames_;
};

} // namespace morv
