// The hit pass of a real level over recorded play: "battle" with many earlier
// attempts replaying (flyers steered to the rows of archers, firing all the
// way) and the player's flyer among them, run twice from the same state, once
// with the level's own hit pass and once with the walk over every member in
// its place. Every callback is logged as it is called, and the level's
// entities after every frame: both runs must agree call for call and frame
// for frame.

#include "src/GameMain.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/systems/HitSystem.h"
#include "src/entities/units/Flyer.h"
#include "tests/src/AttemptScript.h"
#include "tests/src/LevelFixture.h"
#include "tests/support/PairwisePasses.h"

#include "kit/Random.h"
#include "morv/RNG.h"
#include "morv/input/ControllerButton.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using ecs::components::Hitbox;
using ecs::components::Pos;
using level_test::LevelFixture;
using morv::input::ControllerButton;

constexpr std::uint64_t SEED = 31;
constexpr int ATTEMPTS = 24;
// Frames an attempt is recorded for, unless its flyer dies first.
constexpr int RECORD_FRAMES = 300;
constexpr int COMPARED_FRAMES = 480;

// Below the rows of archers; attempt g heads for spot g % 6, the player for the last.
constexpr std::array<std::pair<double, double>, 7> SPOTS{{
    {64, 414},
    {192, 414},
    {64, 300},
    {192, 300},
    {64, 172},
    {64, 66},
    {192, 172},
}};

// One call of a hitter's callback, in the frame it came in. Entities made in
// the run are named by their order (from 1 << 30 on), the replayed ones by ID.
struct Hit {
    int frame;
    std::int64_t hitter;
    std::int64_t hit;
    std::uint64_t ox;
    std::uint64_t oy;
    bool operator==(const Hit&) const = default;
};

using HitLog = std::vector<Hit>;

// Logs, in the frame's pass, every call of the callbacks of the members: set
// up just before the pass, each callback wrapped; Unwrap puts them back just
// after it.
struct Taps {
    HitLog log;
    int frame = 0;
    std::int32_t firstId = 0;
    std::vector<std::pair<std::shared_ptr<Hitbox>, Hitbox::Callback>> wrapped;

    std::int64_t name(std::int32_t id) const {
        return id >= firstId ? (std::int64_t{1} << 30) + (id - firstId) : id;
    }
};

class Wrap : public ecs::UpdateSystem {
public:
    explicit Wrap(Taps& taps) : UpdateSystem(ecs::classes<Hitbox>()), taps_(taps) {}

    void update(double) override {
        taps_.wrapped.clear();
        const ecs::Snapshot members(ent_map());
        for (ecs::Entity& e : members) {
            const std::shared_ptr<Hitbox> box = e.get<Hitbox>();
            if (!box || !box->callback) {
                continue;
            }
            taps_.wrapped.emplace_back(box, box->callback);
            box->callback = [taps = &taps_, id = e.ID,
                             original = box->callback](ecs::Entity& other, double ox, double oy) {
                taps->log.push_back({taps->frame, taps->name(id), taps->name(other.ID),
                                     std::bit_cast<std::uint64_t>(ox),
                                     std::bit_cast<std::uint64_t>(oy)});
                original(other, ox, oy);
            };
        }
    }

private:
    Taps& taps_;
};

class Unwrap : public ecs::UpdateSystem {
public:
    explicit Unwrap(Taps& taps) : UpdateSystem({}), taps_(taps) {}

    void update(double) override {
        for (auto& [box, callback] : taps_.wrapped) {
            box->callback = callback;
        }
        taps_.wrapped.clear();
    }

private:
    Taps& taps_;
};

// The level's hit pass replaced by `hits`, with the taps around it.
void tapHitPass(ecs::Engine& engine, Taps& taps, std::shared_ptr<ecs::UpdateSystem> hits) {
    std::vector<std::shared_ptr<ecs::System>> systems(engine.update_systems().begin(),
                                                      engine.update_systems().end());
    engine.removeSystems(systems);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (std::dynamic_pointer_cast<ecs::systems::HitSystem>(systems[i])) {
            systems[i] = std::move(hits);
            systems.insert(systems.begin() + static_cast<std::ptrdiff_t>(i + 1),
                           std::make_shared<Unwrap>(taps));
            systems.insert(systems.begin() + static_cast<std::ptrdiff_t>(i),
                           std::make_shared<Wrap>(taps));
            break;
        }
    }
    engine.addSystems(systems);
}

// The level's entities after a frame: who, and where.
std::uint64_t digest(const GameMain& level, const Taps& taps) {
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ULL;
    };
    for (const auto& slot : level.ecs_engine->ent_map()) {
        mix(static_cast<std::uint64_t>(taps.name(slot.id)));
        if (const Pos* p = slot.entity->peek<Pos>()) {
            mix(std::bit_cast<std::uint64_t>(p->x));
            mix(std::bit_cast<std::uint64_t>(p->y));
        }
    }
    return h;
}

class BattleHitsTest : public LevelFixture {
protected:
    // Holds the buttons that steer the player's unit towards the spot, and A.
    void steer(const GameMain& level, std::pair<double, double> spot) {
        const Pos* p = level.player ? level.player->peek<Pos>() : nullptr;
        if (!p) {
            level_test::hold(pad(), {});
            return;
        }
        constexpr double NEAR = 2;
        std::vector<ControllerButton> held{ControllerButton::A};
        if (p->x > spot.first + NEAR) {
            held.push_back(ControllerButton::LEFT);
        } else if (p->x < spot.first - NEAR) {
            held.push_back(ControllerButton::RIGTH);
        }
        if (p->y > spot.second + NEAR) {
            held.push_back(ControllerButton::UP);
        } else if (p->y < spot.second - NEAR) {
            held.push_back(ControllerButton::DOWN);
        }
        level_test::hold(pad(), held);
    }

    void record() {
        for (int g = 0; g < ATTEMPTS; ++g) {
            level_test::hold(pad(), {});
            auto game = level("battle", std::make_shared<entities::units::Flyer>(),
                              std::make_shared<GameMain::Attempts>(attempts));
            for (int f = 0; f < RECORD_FRAMES && !game->show_dead; ++f) {
                steer(*game, SPOTS[static_cast<std::size_t>(g) % (SPOTS.size() - 1)]);
                game->update(level_test::FRAME);
            }
            game->rec_player();
            attempts.push_back(game->prev_recorded->back());
        }
        level_test::hold(pad(), {});
    }

    // Some frames of a level that replays the attempts and is then dropped,
    // leaving every ghost partway along its path.
    void replayFor(int frames) {
        auto game = level("battle", nullptr, std::make_shared<GameMain::Attempts>(attempts));
        for (int f = 0; f < frames; ++f) {
            game->update(level_test::FRAME);
        }
    }

    struct Run {
        HitLog hits;
        std::vector<std::uint64_t> frames;
    };

    // A new level with every recorded attempt, the hit pass given; the calls
    // and the entities of its frames.
    Run run(std::shared_ptr<ecs::UpdateSystem> hits) {
        morv::RNG::seed(SEED);
        kit::Random::seed(SEED);
        Taps taps;
        taps.firstId = ecs::Entity::next_id();
        auto game = level("battle", std::make_shared<entities::units::Flyer>(),
                          std::make_shared<GameMain::Attempts>(attempts));
        tapHitPass(*game->ecs_engine, taps, std::move(hits));
        Run result;
        for (int f = 0; f < COMPARED_FRAMES; ++f) {
            taps.frame = f;
            steer(*game, SPOTS.back());
            game->update(level_test::FRAME);
            result.frames.push_back(digest(*game, taps));
        }
        level_test::hold(pad(), {});
        result.hits = std::move(taps.log);
        return result;
    }

    GameMain::Attempts attempts;
};

TEST_F(BattleHitsTest, RecordedPlayCallsAsTheWalkOverEveryMember) {
    record();
    const Run walk = run(std::make_shared<test::Pairwise<ecs::systems::HitSystem>>());
    const Run pass = run(std::make_shared<ecs::systems::HitSystem>());
    ASSERT_EQ(pass.frames.size(), walk.frames.size());
    for (std::size_t f = 0; f < walk.frames.size(); ++f) {
        ASSERT_EQ(pass.frames[f], walk.frames[f]) << "frame " << f;
    }
    ASSERT_EQ(pass.hits.size(), walk.hits.size());
    for (std::size_t i = 0; i < walk.hits.size(); ++i) {
        ASSERT_EQ(pass.hits[i], walk.hits[i]) << "call " << i << " in frame " << walk.hits[i].frame;
    }
    // Shots, arrows and knights met the units in earnest.
    EXPECT_GT(walk.hits.size(), 1000u);
}

// A level plays the same whatever levels replayed its attempts before it and
// wherever they left the ghosts: each starts from the first place of its
// recording.
TEST_F(BattleHitsTest, AReplayDoesNotDependOnWhatRanBeforeIt) {
    record();
    const Run afterRecording = run(std::make_shared<ecs::systems::HitSystem>());
    replayFor(40);
    const Run afterAnotherLevel = run(std::make_shared<ecs::systems::HitSystem>());
    ASSERT_EQ(afterAnotherLevel.frames.size(), afterRecording.frames.size());
    for (std::size_t f = 0; f < afterRecording.frames.size(); ++f) {
        ASSERT_EQ(afterAnotherLevel.frames[f], afterRecording.frames[f]) << "frame " << f;
    }
    EXPECT_EQ(afterAnotherLevel.hits.size(), afterRecording.hits.size());
}

} // namespace
