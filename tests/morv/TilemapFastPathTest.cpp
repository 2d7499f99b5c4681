// The tile map renderer writing whole tile rows into a frame buffer against
// the same drawing pixel by pixel through seti: random maps (flips, quarter
// turns of square and non-square tiles, colour maps, index maps, tile numbers
// out of range), scrolls of every kind, windows past every edge, and raster
// interrupts that change the map, the frame buffer or the tile set between
// lines.

#include "morv/Tilemap.h"

#include "morv/FrameBuffer.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using morv::InterruptResult;
using morv::Tilemap;
using morv::Tileset;
using test::Awkward;

std::shared_ptr<morv::IndexMap> randomColorMap(Awkward& a) {
    auto map = std::make_shared<morv::IndexMap>();
    for (int k = a.integer(1, 6); k > 0; --k) {
        map->set(a.integer(0, 28), a.chance(0.2) ? 0 : a.integer(1, 300));
    }
    return map;
}

void placeRandomCell(Tilemap& map, Awkward& a, int32_t numTiles) {
    const int32_t col = a.integer(0, map.hTiles() - 1);
    const int32_t line = a.integer(0, map.vTiles() - 1);
    if (a.chance(0.15)) {
        map.place(col, line, nullptr);
        return;
    }
    map.set(col, line, a.chance(0.1) ? a.integer(-2, numTiles + 2) : a.integer(0, numTiles - 1),
            a.chance(0.3), a.chance(0.3), a.chance(0.25),
            a.chance(0.15) ? randomColorMap(a) : nullptr);
}

// Everything one drawing needs, the same from the same seed.
struct MapCase {
    std::unique_ptr<Tilemap> map;
    std::shared_ptr<Tileset> other;
    std::optional<int32_t> x, y, width, height;
    std::shared_ptr<morv::IndexMap> callColors;
    morv::TilemapOptions options;
    bool interrupting = false;

    explicit MapCase(uint32_t seed) {
        Awkward a(seed);
        auto tileset = a.tileset();
        other = a.tileset();
        map = std::make_unique<Tilemap>(tileset, a.integer(1, 6), a.integer(1, 5));
        for (int k = map->hTiles() * map->vTiles(); k > 0; --k) {
            placeRandomCell(*map, a, tileset->numTiles());
        }
        if (a.chance(0.2)) {
            map->indexMap->set(a.integer(0, 5), a.integer(-1, 8));
        }
        map->scrollX = a.real(-12, 12);
        map->scrollY = a.real(-12, 12);
        map->wrapX = a.chance(0.6);
        map->wrapY = a.chance(0.6);
        if (a.chance(0.5)) {
            x = a.integer(-25, 25);
            y = a.integer(-20, 20);
            width = a.integer(-2, 40);
            height = a.integer(-2, 30);
        }
        if (a.chance(0.3)) {
            callColors = randomColorMap(a);
        }
        if (a.chance(0.2)) {
            options.scrollX = a.real(-30, 30);
        }
        if (a.chance(0.1)) {
            options.wrapX = a.chance(0.5);
        }
        interrupting = a.chance(0.5);
    }

    // Per line, by the seed alone: changes to the map, to the target and to
    // the tile set, and now and then a dropped line or a halt.
    morv::RasterInterrupt interrupt(uint32_t seed, morv::Bitmap& target) {
        auto a = std::make_shared<Awkward>(seed);
        return [this, a, &target](int32_t, int32_t) {
            if (a->chance(0.3)) {
                map->scrollX = a->real(-12, 12);
            }
            if (a->chance(0.1)) {
                map->scrollY = a->real(-30, 30);
            }
            if (a->chance(0.1)) {
                map->wrapX = !map->wrapX;
            }
            if (auto* fb = dynamic_cast<morv::FrameBuffer*>(&target); fb && a->chance(0.1)) {
                fb->scrollX = a->integer(-20, 20);
                fb->wrapX = a->chance(0.5);
            }
            if (a->chance(0.1)) {
                placeRandomCell(*map, *a, map->tileset->numTiles());
            }
            if (a->chance(0.03)) {
                std::swap(map->tileset, other);
            }
            if (a->chance(0.05)) {
                return InterruptResult::DROP;
            }
            return a->chance(0.01) ? InterruptResult::HALT : InterruptResult::NONE;
        };
    }
};

TEST(TilemapFastPath, DrawsWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(21, 1500)) {
        SCOPED_TRACE(setup.describe());
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            MapCase c(setup.seed);
            if (c.interrupting) {
                c.map->rasterInrpt = c.interrupt(setup.seed + 1, target);
            }
            Tilemap::tilemap(target, *c.map, c.x, c.y, c.width, c.height, c.callColors.get(),
                             c.options);
        });
        EXPECT_TRUE(pair.same());
    }
}

// Scrolls whose sums with a column round up to the next integer (a fraction
// just below 1), far from 0, at 2^31, and of no value: each kind alone on a
// map that shows every pixel differently.
TEST(TilemapFastPath, ScrollsOfEveryKind) {
    const double SCROLLS[] = {0,
                              -0.0,
                              0.5,
                              -0.5,
                              1 - 0x1p-20,
                              1 - 0x1p-21,
                              1 - 0x1p-52,
                              -1 + 0x1p-53,
                              3 - 0x1p-30,
                              0x1p-1074,
                              -0x1p-1074,
                              2147483647.5,
                              2147483648.0,
                              -2147483648.0,
                              -2147483648.5,
                              1e15,
                              -1e15,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    // 16 distinct pixels per tile: 4 tiles of 2 x 2, 3 x 2 cells.
    std::vector<uint8_t> bytes(16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    auto tileset = std::make_shared<Tileset>(2, 2, std::make_shared<Tileset::Bytes>(bytes));
    for (const double scroll : SCROLLS) {
        for (const bool wrap : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scroll " << scroll << ", wrap " << wrap);
            test::TargetSetup setup;
            setup.width = 9;
            setup.height = 5;
            test::TargetPair pair(setup);
            pair.draw([&](morv::Bitmap& target) {
                Tilemap map(tileset, 3, 2, 9, 5);
                for (int32_t i = 0; i < 6; ++i) {
                    map.set(i % 3, i / 3, i % 4);
                }
                map.scrollX = scroll;
                map.scrollY = -scroll;
                map.wrapX = wrap;
                map.wrapY = wrap;
                map.render(target);
            });
            EXPECT_TRUE(pair.same());
        }
    }
}

} // namespace
