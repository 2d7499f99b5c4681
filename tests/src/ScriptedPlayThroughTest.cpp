// The whole game played from an input script (tests/support/InputScript.h):
// start-up, the title menu, a first attempt that dies, the shop, a hire, a
// second attempt that breaks both gates of "intro" and reaches its exit, the
// mission-complete screen, the shop for the next map, a hire, and "battle".
// Checked by what a player would see happen (the screens in order, the money,
// the attempts recorded), then against a second run with the same seed (every
// frame the same), and the first attempt against its replays (the ghost
// stands where the attempt stood, frame for frame).

#include "src/GameMain.h"
#include "src/LevelSuccess.h"
#include "src/Shop.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/UpdateSystem.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/Pos.h"
#include "src/entities/units/UnitEntity.h"
#include "src/shared/GameData.h"
#include "tests/support/FrameRates.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenCensus.h"

#include "kit/headless/HeadlessBackend.h"
#include "morv/MORV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ecs::components::Pos;

constexpr std::uint64_t SEED = 21;
// A little after the script's last step, "battle" being current by then.
constexpr int FRAMES = 2900;

// Frames are the backend's, from 0 at start-up; the splash hands over to the
// menu at frame 62. A charge at a gate backs off for half a second (S), turns
// (W) and dashes (Space) two frames later, when the ram faces the gate again.
const char* const SCRIPT = R"(
# The title menu: "Новая игра".
62 key ENTER down
63 key ENTER up

# Attempt 1, the ram: up the path to just below the lower gate, where the
# archer beside the gate shoots it until it dies.
154 key W down
444 key W up

# The shop after the death: Enter hires the ram again, for nothing.
1409 key ENTER down
1410 key ENTER up

# Attempt 2: a step left, in line with the gates, then up the path.
1501 key A down
1501 key W down
1503 key A up
# Five charges at the lower gate.
1824 key W up
1824 key S down
1853 key S up
1853 key W down
1855 key SPACE down
1856 key SPACE up
1867 key W up
1867 key S down
1896 key S up
1896 key W down
1898 key SPACE down
1899 key SPACE up
1909 key W up
1909 key S down
1938 key S up
1938 key W down
1940 key SPACE down
1941 key SPACE up
1951 key W up
1951 key S down
1980 key S up
1980 key W down
1982 key SPACE down
1983 key SPACE up
1993 key W up
1993 key S down
2022 key S up
2022 key W down
2024 key SPACE down
2025 key SPACE up
# Up between the ponds, and five charges at the upper gate.
2209 key W up
2209 key S down
2238 key S up
2238 key W down
2240 key SPACE down
2241 key SPACE up
2251 key W up
2251 key S down
2280 key S up
2280 key W down
2282 key SPACE down
2283 key SPACE up
2293 key W up
2293 key S down
2322 key S up
2322 key W down
2324 key SPACE down
2325 key SPACE up
2335 key W up
2335 key S down
2364 key S up
2364 key W down
2366 key SPACE down
2367 key SPACE up
2377 key W up
2377 key S down
2406 key S up
2406 key W down
2408 key SPACE down
2409 key SPACE up
# Through the courtyard, left to the opening in the wall, up to the exit.
2515 key W up
2516 key A down
2588 key A up
2589 key W down

# "Миссия Выполнена!": Enter goes on to the shop.
2693 key ENTER down
2694 key ENTER up
2694 key W up

# The shop for the next map: right to the shooter, hired with the pad's start.
2785 key D down
2786 pad BUTTON_6 down
2787 pad BUTTON_6 up
2787 key D up
)";

// The screens the script shows, in order, as each becomes current.
const std::vector<std::string> SCREENS_TO_BATTLE = {
    "Splash",
    "Menu",
    "GameMain intro entities.units.Dasher, attempts 0, money 0",
    "Shop intro after a death, attempts 1, money 0, known ram",
    "GameMain intro entities.units.Dasher, attempts 1, money 0",
    "LevelSuccess intro, money 100",
    "Shop intro for the next map, attempts 2, money 100, known ram shooter",
    "GameMain battle entities.units.Shooter, attempts 0, money 0",
};

// Where one entity stands after each update of one level's engine: the last
// system of the level, added by the test.
class PosProbe : public ecs::UpdateSystem {
public:
    explicit PosProbe(std::shared_ptr<ecs::Entity> tracked)
        : UpdateSystem(ecs::classes<Pos>()), tracked_(std::move(tracked)) {}

    void update(double) override {
        ++updates;
        if (ent_map().contains(tracked_->ID)) {
            const std::shared_ptr<Pos> pos = tracked_->get<Pos>();
            samples.emplace_back(pos->x, pos->y);
        }
    }

    int updates = 0;
    std::vector<std::pair<double, double>> samples;

private:
    std::shared_ptr<ecs::Entity> tracked_;
};

// What the run showed, and the probes on the levels of "intro".
struct Play {
    int exitCode = -1;
    std::vector<std::string> screens;
    std::vector<std::uint64_t> hashes;
    // The first attempt's unit, in its own level.
    std::vector<std::pair<double, double>> attempt;
    // Its ghost in the level behind the first shop, rewound when the second
    // attempt's level was built after `rewoundAfter` of that level's updates.
    std::vector<std::pair<double, double>> shopGhost;
    int rewoundAfter = 0;
    int shopUpdates = 0;
    // Its ghost in the second attempt's level.
    std::vector<std::pair<double, double>> secondGhost;
};

std::string describe(const morv::State& screen) {
    std::ostringstream out;
    out << test::screenName(screen);
    if (const auto* level = dynamic_cast<const GameMain*>(&screen)) {
        out << ' ' << level->map_name << ' '
            << (level->player ? level->player->className() : "without a player") << ", attempts "
            << level->prev_recorded->size() << ", money " << level->data->money;
    } else if (const auto* shop = dynamic_cast<const Shop*>(&screen)) {
        out << ' ' << shop->game->map_name
            << (shop->go_next ? " for the next map" : " after a death") << ", attempts "
            << shop->game->prev_recorded->size() << ", money " << shop->game->data->money
            << ", known";
        for (const std::string& unit : shop->game->data->known_units) {
            out << ' ' << unit;
        }
    } else if (const auto* success = dynamic_cast<const LevelSuccess*>(&screen)) {
        out << ' ' << success->game->map_name << ", money " << success->game->data->money;
    }
    return out.str();
}

Play play() {
    Play result;
    test::ProgramRun run(SEED, test::InputScript::parse(SCRIPT));
    std::weak_ptr<morv::State> shown;
    std::set<std::weak_ptr<morv::State>, std::owner_less<>> probed;
    std::shared_ptr<ecs::Entity> firstUnit;
    std::shared_ptr<PosProbe> attemptProbe;
    std::shared_ptr<PosProbe> shopProbe;
    std::shared_ptr<PosProbe> secondProbe;
    int shopUpdatesBefore = 0;

    // Each level of "intro" gets a probe on the first attempt's unit before
    // its first update (a level is built a transition's half before it runs).
    auto probe = [&](const std::shared_ptr<GameMain>& level) {
        if (!level || level->map_name != "intro" || !probed.insert(level).second) {
            return;
        }
        if (!firstUnit) {
            firstUnit = level->player;
            attemptProbe = std::make_shared<PosProbe>(firstUnit);
            level->ecs_engine->addSystems({attemptProbe});
            // The frame it dies in is recorded too, though the level takes
            // the unit out before the probe's turn.
            firstUnit->when_added<ecs::components::Death>(
                [unit = firstUnit.get(), weak = std::weak_ptr<PosProbe>(attemptProbe)](
                    const std::shared_ptr<ecs::components::Death>&) {
                    if (const auto p = weak.lock()) {
                        p->samples.emplace_back(unit->get<Pos>()->x, unit->get<Pos>()->y);
                    }
                });
        } else if (!shopProbe) {
            shopProbe = std::make_shared<PosProbe>(firstUnit);
            level->ecs_engine->addSystems({shopProbe});
        } else if (!secondProbe) {
            secondProbe = std::make_shared<PosProbe>(firstUnit);
            level->ecs_engine->addSystems({secondProbe});
            result.rewoundAfter = shopUpdatesBefore;
        }
    };

    result.exitCode = run.run(FRAMES, [&](morv::MORV& console) {
        const std::shared_ptr<morv::State>& state = console.state();
        if (auto* transition = dynamic_cast<Transition*>(state.get())) {
            probe(std::dynamic_pointer_cast<GameMain>(transition->from));
            probe(std::dynamic_pointer_cast<GameMain>(transition->to));
            if (auto shop = std::dynamic_pointer_cast<Shop>(transition->to)) {
                probe(shop->game);
            }
        }
        if (shopProbe) {
            shopUpdatesBefore = shopProbe->updates;
        }
        if (state && shown.lock() != state && !dynamic_cast<Transition*>(state.get())) {
            shown = state;
            result.screens.push_back(describe(*state));
        }
    });
    result.hashes = run.frameHashes();
    if (attemptProbe) {
        result.attempt = attemptProbe->samples;
    }
    if (shopProbe) {
        result.shopGhost = shopProbe->samples;
        result.shopUpdates = shopProbe->updates;
    }
    if (secondProbe) {
        result.secondGhost = secondProbe->samples;
    }
    return result;
}

std::vector<std::pair<double, double>> slice(const std::vector<std::pair<double, double>>& from,
                                             std::size_t begin, std::size_t end) {
    end = std::min(end, from.size());
    begin = std::min(begin, end);
    return {from.begin() + static_cast<std::ptrdiff_t>(begin),
            from.begin() + static_cast<std::ptrdiff_t>(end)};
}

TEST(ScriptedPlayThrough, FromStartUpToBattleTwiceAlike) {
    const Play first = play();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.screens, SCREENS_TO_BATTLE);
    ASSERT_EQ(first.hashes.size(), static_cast<std::size_t>(FRAMES));

    // The ghost of the first attempt, frame for frame: behind the shop from
    // its first recorded frame; standing where it was once the second
    // attempt's level had taken it over (the shop's level still ran under
    // the iris); in the second attempt from its first frame to the end of the
    // recording.
    const std::vector<std::pair<double, double>>& attempt = first.attempt;
    ASSERT_GT(attempt.size(), 600u);
    const auto before = static_cast<std::size_t>(first.rewoundAfter);
    const auto after = static_cast<std::size_t>(first.shopUpdates - first.rewoundAfter);
    ASSERT_GT(before, 0u);
    ASSERT_GT(after, 0u);
    ASSERT_EQ(first.shopGhost.size(), before + after);
    EXPECT_EQ(slice(first.shopGhost, 0, before), slice(attempt, 0, before));
    const std::vector<std::pair<double, double>> standing(after, first.shopGhost[before - 1]);
    EXPECT_EQ(slice(first.shopGhost, before, before + after), standing);
    EXPECT_EQ(first.secondGhost, attempt);
    const Play again = play();
    EXPECT_EQ(again.screens, first.screens);
    EXPECT_EQ(again.attempt, first.attempt);
    ASSERT_EQ(again.hashes.size(), first.hashes.size());
    for (std::size_t f = 0; f < first.hashes.size(); ++f) {
        ASSERT_EQ(again.hashes[f], first.hashes[f]) << "frame " << f << " differs";
    }
}

// On "battle": the shooter walks up, firing now and then, until the knights
// get it.
const char* const BATTLE_SCRIPT = R"(
2900 key W down
2950 key SPACE down
2951 key SPACE up
3000 key SPACE down
3001 key SPACE up
3050 key SPACE down
3051 key SPACE up
3100 key A down
3130 key A up
3150 key SPACE down
3151 key SPACE up
3200 key SPACE down
3201 key SPACE up
3300 key W up
3300 key D down
3360 key D up
3361 key W down
3400 key SPACE down
3401 key SPACE up
)";

struct Screens {
    std::vector<std::string> shown;
    // The frame after which each became current.
    std::vector<int> at;
    std::vector<std::uint64_t> hashes;
    // For each screen shown, the hashes of the frames it drew while a level
    // was current (empty for the other screens).
    std::vector<std::vector<std::uint64_t>> levelFrames;
};

// Plays the script on a clock of these steps (empty: 60 frames a second),
// or with every frame's update exactly 1/60 s, which the millisecond clock
// cannot give. With `sections`, the frames at which the screens became
// current at 60 fps, each step is delivered instead at the same time after
// its screen became current in this run, so that a script timed at 60 fps
// plays alike on another clock.
Screens playThrough(const test::InputScript& script, int frames, const std::vector<int>& clock,
                    const std::vector<int>* sections = nullptr, bool exactSixtieths = false) {
    // Steps delivered by section still need the script's pad: a step past
    // the run's end brings it.
    std::vector<test::InputStep> beyond;
    if (script.usesPad()) {
        test::InputStep padUp;
        padUp.frame = frames + 1;
        padUp.device = test::InputStep::Device::PAD;
        padUp.control = "BUTTON_0";
        padUp.down = false;
        beyond.push_back(padUp);
    }
    test::ProgramRun run(SEED, sections ? test::InputScript(beyond) : script);
    run.backend().setFrameSteps(clock);
    if (exactSixtieths) {
        run.backend().setFrameWork([] {
            if (morv::MORV* console = test::ProgramRun::console()) {
                console->update(1.0 / 60);
                console->render();
            }
        });
    }
    const double frameTime = clock.empty() ? 1000.0 / 60
                                           : std::accumulate(clock.begin(), clock.end(), 0.0) /
                                                 static_cast<double>(clock.size());
    Screens result;
    std::weak_ptr<morv::State> shown;
    std::vector<test::InputStep> pending;
    // The frames, by index into the run's hashes, drawn while each level was
    // current.
    std::vector<std::vector<std::size_t>> levelFrames;
    run.run(frames, [&](morv::MORV& console) {
        const int frame = run.backend().framesRun();
        const std::shared_ptr<morv::State>& state = console.state();
        if (state && shown.lock() != state && !dynamic_cast<Transition*>(state.get())) {
            shown = state;
            result.shown.push_back(describe(*state));
            result.at.push_back(frame);
            levelFrames.emplace_back();
            const std::size_t k = result.at.size() - 1;
            if (sections && k < sections->size()) {
                const int from = (*sections)[k];
                const int to = k + 1 < sections->size() ? (*sections)[k + 1] : INT32_MAX;
                for (test::InputStep step : script.steps()) {
                    if (step.frame >= from && step.frame < to) {
                        const double ms = (step.frame - from) * (1000.0 / 60);
                        step.frame = frame + static_cast<int>(std::lround(ms / frameTime));
                        pending.push_back(step);
                    }
                }
                std::stable_sort(pending.begin(), pending.end(),
                                 [](const auto& a, const auto& b) { return a.frame < b.frame; });
            }
        }
        if (dynamic_cast<GameMain*>(state.get()) != nullptr && !levelFrames.empty()) {
            levelFrames.back().push_back(run.frameHashes().size() - 1);
        }
        while (!pending.empty() && pending.front().frame <= frame) {
            run.input().apply(pending.front());
            pending.erase(pending.begin());
        }
    });
    result.hashes = run.frameHashes();
    for (const auto& indices : levelFrames) {
        result.levelFrames.emplace_back();
        for (const std::size_t i : indices) {
            result.levelFrames.back().push_back(result.hashes[i]);
        }
    }
    return result;
}

// One digest for each stretch of frames, so a difference shows where it began.
std::vector<std::uint64_t> digests(const std::vector<std::uint64_t>& hashes) {
    constexpr std::size_t STRETCH = 500;
    std::vector<std::uint64_t> out;
    for (std::size_t f = 0; f < hashes.size(); ++f) {
        if (f % STRETCH == 0) {
            out.push_back(1469598103934665603ull);
        }
        out.back() = (out.back() ^ hashes[f]) * 1099511628211ull;
    }
    return out;
}

std::string hex(const std::vector<std::uint64_t>& values) {
    std::ostringstream out;
    for (const std::uint64_t v : values) {
        out << "0x" << std::hex << v << "ull, ";
    }
    return out.str();
}

// A play-through of both maps at 60 frames a second: its frames are pinned,
// and on a clock with a late frame and its catch-up in every ten, every frame
// that a level draws is the same picture at the same point of that level's
// play (the iris and the other screens take the frames' time as it comes).
TEST(ScriptedPlayThrough, LevelsAtSixtyFramesASecondDrawAlikeOnEveryClock) {
    std::string text = SCRIPT;
    text += BATTLE_SCRIPT;
    const test::InputScript script = test::InputScript::parse(text);
    constexpr int BATTLE_FRAMES = 3600;
    const Screens sixty = playThrough(script, BATTLE_FRAMES, {});
    std::vector<std::string> expected = SCREENS_TO_BATTLE;
    expected.push_back("Shop battle after a death, attempts 1, money 0, known ram shooter");
    EXPECT_EQ(sixty.shown, expected);
    const std::vector<std::uint64_t> sixtyDigests = {
        0x5fbf41497823b2ecull, 0x9e2f3c09db1b9bebull, 0xb8decc07935b6428ull, 0xcfca5779a917c92cull,
        0x786b861f8df8441cull, 0x50711370d669526dull, 0xc66fdde1ee2c723aull, 0xdaf0fd6a03f1dd74ull,
    };
    EXPECT_EQ(digests(sixty.hashes), sixtyDigests) << hex(digests(sixty.hashes));

    const std::vector<int> lateClock =
        test::FrameRate("late", test::sixtyWithALateFrameInTen()).milliseconds();
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact sixtieths" : "a late frame in ten");
        const Screens other = playThrough(script, BATTLE_FRAMES,
                                          exact ? std::vector<int>{} : lateClock, &sixty.at, exact);
        EXPECT_EQ(other.shown, expected);
        ASSERT_EQ(other.levelFrames.size(), sixty.levelFrames.size());
        for (std::size_t k = 0; k < sixty.levelFrames.size(); ++k) {
            const std::vector<std::uint64_t>& a = sixty.levelFrames[k];
            const std::vector<std::uint64_t>& b = other.levelFrames[k];
            // The run's end may cut the last level a frame or two apart.
            const std::size_t n = std::min(a.size(), b.size());
            EXPECT_GE(n + 2, std::max(a.size(), b.size())) << sixty.shown[k];
            for (std::size_t f = 0; f < n; ++f) {
                ASSERT_EQ(b[f], a[f]) << sixty.shown[k] << ": its frame " << f << " differs";
            }
        }
    }
}

} // namespace
