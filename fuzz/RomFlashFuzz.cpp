// Feeds arbitrary bytes to the cartridge reader, then uses what it decoded as
// the console would: every sound converted for the platform's output as
// start-up converts it, and every sprite (its frames and animations), tile
// map and font drawn into a frame buffer of the console's size. The engine's
// own errors (morv::Error) and the platform's refusal of a sound (kit::Error)
// are the expected outcome of bad input; anything else that escapes, a
// sanitizer report, a leak, an allocation past the fuzzer's limit, or a size
// the reader accepts but drawing cannot get through in time, is a bug.

#include "fuzz/RomFlashFuzz.h"
#include "morv/Entity.h"
#include "morv/Error.h"
#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/IndexMap.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/audio/AudioData.h"
#include "morv/audio/AudioDataStream.h"
#include "morv/openfl/AudioBuffer.h"
#include "morv/rom/RomFlash.h"

#include "kit/Error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// A failing asset does not keep the others from being drawn.
template <class F>
void attempt(F&& draw) {
    try {
        draw();
    } catch (const morv::Error&) {
    }
}

void drawSprite(morv::FrameBuffer& target, const std::shared_ptr<morv::Sprite>& sprite) {
    morv::IndexMap swap;
    swap.set(1, 2);
    swap.set(2, 1);
    const int32_t frames = static_cast<int32_t>(std::min<size_t>(sprite->frames().size(), 4));
    for (int32_t f = 0; f < frames; ++f) {
        attempt([&] { morv::Sprite::sprite(target, *sprite, {.frame = f, .x = -3, .y = 5}); });
        attempt([&] {
            morv::Sprite::sprite(target, *sprite,
                                 {.frame = f,
                                  .width = 300,
                                  .flipX = true,
                                  .flipY = true,
                                  .wrap = true,
                                  .scrollX = 1.5,
                                  .scrollY = -7,
                                  .x = 250,
                                  .y = 235},
                                 &swap);
        });
        attempt([&] { morv::Sprite::sprite_rect(target, *sprite, 10, 10, 37, 5, f); });
    }
    int animations = 0;
    for (const auto& entry : sprite->animations) {
        const std::string& name = entry.first;
        if (++animations > 4) {
            break;
        }
        attempt([&] {
            morv::Entity instance = sprite->entity(20, 30);
            instance.play(name);
            for (int step = 0; step < 8; ++step) {
                instance.update(0.05);
                instance.render(target);
            }
        });
    }
}

void drawTilemap(morv::FrameBuffer& target, const morv::Tilemap& map) {
    attempt([&] { map.render(target); });
    attempt([&] {
        morv::Tilemap::tilemap(target, map, -5, 7, std::nullopt, std::nullopt, map.colorMap.get(),
                               {.wrapX = false, .scrollX = -12.5, .scrollY = 1e6});
    });
}

void drawFont(morv::FrameBuffer& target, const morv::Font& font) {
    static constexpr std::u16string_view TEXT = u"Az \u0416\n09.";
    attempt([&] { font.measure(TEXT); });
    attempt([&] { font.draw(target, TEXT, 3, 4); });
    attempt([&] { font.draw_pivot(target, TEXT, 250, 238, 1, 1); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool compressed = (data[0] & fuzz::MODE_COMPRESSED) != 0;
    std::shared_ptr<morv::Rom> rom;
    try {
        rom = morv::rom::RomFlash::fromBytes({data + 1, size - 1}, compressed);
    } catch (const morv::Error&) {
        return 0;
    }
    // What the console does with every sound at start-up.
    for (const auto& entry : *rom->audio) {
        try {
            auto stream = entry.second->iterator();
            morv::openfl::AudioBuffer converted(stream);
        } catch (const morv::Error&) {
        } catch (const kit::Error&) {
        }
    }
    // Scrolled and wrapped, as a level's frame buffer may be.
    morv::FrameBuffer target(256, 240);
    target.scrollX = -9;
    target.scrollY = 4;
    target.wrapX = true;
    for (const auto& [name, sprite] : *rom->sprites) {
        drawSprite(target, sprite);
    }
    for (const auto& [name, map] : *rom->tilemaps) {
        drawTilemap(target, *map);
    }
    for (const auto& [name, font] : *rom->fonts) {
        drawFont(target, *font);
    }
    return 0;
}
