/*
 * Owns an SDL window and its renderer and redraws a Stage each frame. The constructor turns
 * WindowAttributes into SDL hints and window flags, then tries an accelerated renderer when
 * hardware is requested and falls back to a software one. present() clears to the stage colour,
 * collects the stage's bitmaps and draws each through a streaming ARGB texture cached in
 * textures_. A cached texture is reused only while it belongs to the same data object at the same
 * size. Textures left unused in a frame are destroyed once that frame is shown.
 */
#include "kit/sdl/SdlVideo.h"

#include "kit/Error.h"
#include "kit/Trace.h"

#include <cmath>
#include <string>

namespace kit::sdl {

SdlVideo::SdlVideo(const WindowAttributes& attributes) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Hints are set before the window and renderer exist, because they are read when the renderer
    // is created.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, attributes.context.vsync ? "1" : "0");
    if (!attributes.context.type.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, attributes.context.type.c_str());
    }
    Uint32 flags = 0;
    flags |= attributes.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= attributes.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= attributes.borderless ? SDL_WINDOW_BORDERLESS : 0;
    flags |= attributes.alwaysOnTop ? SDL_WINDOW_ALWAYS_ON_TOP : 0;
    flags |= attributes.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    flags |= attributes.maximized ? SDL_WINDOW_MAXIMIZED : 0;
    flags |= attributes.minimized ? SDL_WINDOW_MINIMIZED : 0;
    // An unset position leaves placement to SDL.
    const int x = attributes.x ? *attributes.x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    const int y = attributes.y ? *attributes.y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    window_ = SDL_CreateWindow(attributes.title.c_str(), x, y, attributes.width, attributes.height,
                               flags);
    if (window_ == nullptr) {
        throw Error(std::string("Cannot open the window: ") + SDL_GetError());
    }
    const Uint32 vsync = attributes.context.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (attributes.context.hardware) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    }
    // Also reached when hardware was not requested, since renderer_ starts null; a failed
    // accelerated attempt falls back to software here.
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    }
    if (renderer_ == nullptr) {
        // The message is copied before SDL_DestroyWindow so later SDL calls cannot overwrite it.
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw Error("Cannot draw into the window: " + reason);
    }
}

SdlVideo::~SdlVideo() {
    for (const Texture& texture : textures_) {
        SDL_DestroyTexture(texture.texture);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlVideo::size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

bool SdlVideo::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

SDL_Texture* SdlVideo::textureFor(const std::shared_ptr<const BitmapData>& data) {
    for (Texture& texture : textures_) {
        // lock() yields null once the bitmap data is gone, so a dead entry never matches; the size
        // test rejects data whose width or height now differs from the texture.
        if (texture.data.lock() == data && texture.width == data->width() &&
            texture.height == data->height()) {
            texture.used = true;
            return texture.texture;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          data->width(), data->height());
    if (texture == nullptr) {
        traceHere(std::string("Cannot show a bitmap: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture,
                            data->transparent() ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Marked used on creation so the sweep after this frame keeps it.
    textures_.push_back(Texture{data, texture, data->width(), data->height(), true});
    return texture;
}

void SdlVideo::present(const Stage& stage) {
    const std::uint32_t color = stage.color();
    // Red sits in bits 16..23, green in 8..15 and blue in 0..7: 0x336699 clears to 0x33, 0x66,
    // 0x99, fully opaque.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color >> 16),
                           static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255);
    SDL_RenderClear(renderer_);
    // Marks are cleared first so textureFor sets them again only for bitmaps drawn in this frame.
    for (Texture& texture : textures_) {
        texture.used = false;
    }
    stage.collectBitmaps(bitmaps_);
    for (const StageBitmap& bitmap : bitmaps_) {
        SDL_Texture* texture = textureFor(bitmap.data);
        if (texture == nullptr) {
            continue;
        }
        const auto pixels = bitmap.data->pixels();
        // The pitch is width times 4 bytes, one 32-bit pixel each; the whole texture is uploaded
        // every frame.
        SDL_UpdateTexture(texture, nullptr, pixels.data(),
                          bitmap.data->width() * static_cast<int>(sizeof(std::uint32_t)));
        int flip = SDL_FLIP_NONE;
        SDL_FRect target{static_cast<float>(bitmap.x), static_cast<float>(bitmap.y),
                         static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
        // A negative size mirrors the bitmap: x 10 with width -4 becomes x 6 with width 4, flipped
        // horizontally.
        if (target.w < 0) {
            target.x += target.w;
            target.w = -target.w;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (target.h < 0) {
            target.y += target.h;
            target.h = -target.h;
            flip |= SDL_FLIP_VERTICAL;
        }
        SDL_RenderCopyExF(renderer_, texture, nullptr, &target, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    // bitmaps_ is a member that is cleared rather than rebuilt, so its storage is reused from
    // frame to frame.
    bitmaps_.clear();
    SDL_RenderPresent(renderer_);
    // Textures of bitmaps no longer shown go.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->used) {
            SDL_DestroyTexture(it->texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace kit::sdl
