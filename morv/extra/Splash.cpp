/*
 * A start-up state that shows the ROM's splash sprite and the version over palette-coloured bars
 * swaying in a sine wave, then after TIME switches to the state stateFn returns. The constructor
 * builds a one-row tilemap with one solid tile per palette colour and a raster interrupt that
 * shifts each row by phase. update() advances the timeline and phase, and render() draws the bars,
 * a dark disc, the sprite and the version text, all centred.
 */
#include "morv/extra/Splash.h"

#include "morv/Arith.h"
#include "morv/Font.h"
#include "morv/MORV.h"
#include "morv/Paint.h"
#include "morv/Rom.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/tools/Utf16.h"

#include <cmath>
#include <numbers>

namespace morv::extra {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

} // namespace

Splash::Splash(MORV& console, StateFn fn) : State(console), stateFn(std::move(fn)) {
    timeline.after(TIME, [this](double) {
        // A null result keeps the splash on screen.
        if (std::shared_ptr<State> next = stateFn()) {
            morv.setState(std::move(next));
        }
    });

    const FontMap& fonts = *console.rom->fonts;
    auto num = fonts.find("num");
    font = num != fonts.end() ? num->second : console.defaultFont;

    const Palette& palette = console.rom->palette;
    auto bars = std::make_shared<Tileset::Bytes>();
    bars->reserve(static_cast<size_t>(palette.numColors()) * BAR_SIZE * BAR_SIZE);
    // Each colour index becomes one BAR_SIZE by BAR_SIZE tile filled with it, in palette order,
    // and column col then shows tile col.
    for (int32_t c : palette.indecies()) {
        bars->insert(bars->end(), BAR_SIZE * BAR_SIZE, static_cast<uint8_t>(c));
    }
    const int32_t n = palette.numColors();
    bgMap = std::make_unique<Tilemap>(std::make_shared<Tileset>(BAR_SIZE, BAR_SIZE, bars), n, 1,
                                      console.width(), console.height());
    // The renderer reads the scroll after the interrupt, so each row is
    // shifted by its own amount: 16 sin(pi row / 64 + phase) on a 240-line
    // screen, one wave every 128 rows.
    bgMap->rasterInrpt = [this](int32_t row, int32_t) {
        const double h = morv.height();
        // h cancels out: (h / 64) * (row / h) is row / 64 at any screen height.
        bgMap->scrollX = 16 * std::sin((h * 0.015625) * (row / h) * std::numbers::pi + phase);
        return InterruptResult::NONE;
    };
    for (int32_t col = 0; col < n; ++col) {
        bgMap->set(col, 0, col);
    }
}

Splash::~Splash() = default;

void Splash::update(double dt) {
    timeline.update(dt);
    // Phase advances by pi per unit of dt and is wrapped into [0, 2pi). Example: 6.0 + 0.5 pi is
    // about 7.57, which wraps to about 1.29.
    double p = dt * std::numbers::pi + phase;
    if (p < 0) {
        // A negative remainder is shifted up by 2pi. Exactly -2pi lands on 2pi, which the next
        // check wraps to 0.
        p = std::fmod(p, TWO_PI) + TWO_PI;
    }
    if (p >= TWO_PI) {
        p = std::fmod(p, TWO_PI);
    }
    phase = p;
}

void Splash::render(FrameBuffer& frameBuffer) {
    const int32_t w = frameBuffer.width();
    const int32_t h = frameBuffer.height();
    const SpriteMap& sprites = *morv.rom->sprites;
    auto found = sprites.find("splash");
    const std::shared_ptr<Sprite> splash = found != sprites.end() ? found->second : nullptr;
    const int32_t sw = splash ? splash->width() : 0;
    const int32_t sh = splash ? splash->height() : 0;
    const int32_t darkest = morv.rom->palette.darkest();

    // Clears to clearColorIndex, or to index 0 when it is unset.
    frameBuffer.fill(clearColorIndex.value_or(0));
    bgMap->render(frameBuffer);
    // A filled disc of radius 25 in the darkest colour, two pixels below centre, drawn before the
    // sprite so it lies behind it.
    Paint::ellipsei(frameBuffer, toInt(w * 0.5), toInt(h * 0.5 + 2), 25, 25, darkest, darkest,
                    true);
    if (splash) {
        Sprite::sprite_xy(frameBuffer, *splash, (w - sw) * 0.5, (h - sh) * 0.5);
    }
    if (font) {
        // Placed at x = w / 2, y = (h + sh) / 2 + 2: two pixels below the centred sprite, or just
        // below the centre when there is no sprite.
        font->draw_pivot(frameBuffer, tools::toUtf16("v" + MORV::VERSION), toInt(w * 0.5),
                         toInt(h * 0.5 + sh * 0.5) + 2, 0.5, 0);
    }
}

} // namespace morv::extra
