#pragma once

// SdlVideo: the SDL window and its renderer. Each frame it clears to the
// stage's background colour (the margins) and draws every bitmap of the stage
// through a streaming texture of its own, sampled nearest-neighbour, at the
// bitmap's rectangle. High-DPI drawing is off, so stage pixels are window
// pixels.

#include "kit/Stage.h"
#include "kit/WindowAttributes.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace kit::sdl {

class SdlVideo {
public:
    // Raises kit::Error when no window or renderer can be made.
    explicit SdlVideo(const WindowAttributes& attributes);
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();

    SDL_Window* window() const { return window_; }
    void size(int& width, int& height) const;
    bool fullscreen() const;

    void present(const Stage& stage);

private:
    struct Texture {
        std::weak_ptr<const BitmapData> data;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };

    SDL_Texture* textureFor(const std::shared_ptr<const BitmapData>& data);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Texture> textures_;
    std::vector<StageBitmap> bitmaps_;
};

} // namespace kit::sdl
