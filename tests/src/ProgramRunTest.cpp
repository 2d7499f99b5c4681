// The whole program run headless and repeatably (tests/support/ProgramRun.h).

#include "tests/support/ProgramRun.h"

#include "morv/MORV.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "morv/openfl/BIOS.h"

#include "kit/Keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

namespace {

using test::InputScript;
using test::ProgramRun;

// The console's steps: the first from the timer reading at start-up, then a
// frame interval of the 60 frames a second each, in whole milliseconds of
// the virtual clock, which never drifts (every 3 frames are 50 ms).
TEST(ProgramRun, StepsBy16And17MillisecondsSixtyToTheSecond) {
    ProgramRun run(1, InputScript());
    std::vector<int> steps;
    int last = 0;
    run.run(121, [&](morv::MORV& console) {
        const int now = static_cast<morv::openfl::BIOS&>(*console.bios).lastTime();
        steps.push_back(now - last);
        last = now;
    });
    ASSERT_EQ(steps.size(), 121u);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 7),
              (std::vector<int>{0, 16, 17, 17, 16, 17, 17}));
    EXPECT_EQ(std::accumulate(steps.begin() + 1, steps.begin() + 61, 0), 1000);
    EXPECT_EQ(std::accumulate(steps.begin() + 61, steps.end(), 0), 1000);
}

TEST(ProgramRun, TheSameSeedAndScriptGiveTheSameFrames) {
    const InputScript script = InputScript::parse("20 key W down\n30 key W up\n");
    std::vector<std::uint64_t> first;
    {
        ProgramRun run(3, script);
        EXPECT_EQ(run.run(90), 0);
        first = run.frameHashes();
    }
    ProgramRun again(3, script);
    again.run(90);
    ASSERT_EQ(first.size(), 90u);
    EXPECT_EQ(again.frameHashes(), first);
    // The splash moves: the hashes tell its frames apart.
    EXPECT_GT(std::set<std::uint64_t>(first.begin(), first.end()).size(), 30u);
}

// The script's keys and pad buttons reach the console's keyboard and
// controller 0 through the backend, the stage and the BIOS.
TEST(ProgramRun, TheScriptDrivesTheConsolesInput) {
    ProgramRun run(1, InputScript::parse("10 key ENTER down\n"
                                         "12 key ENTER up\n"
                                         "20 pad BUTTON_0 down\n"
                                         "25 pad BUTTON_0 up\n"));
    std::vector<int> enterDown;
    std::vector<int> aDown;
    run.run(30, [&](morv::MORV& console) {
        const int frame = run.backend().framesRun() - 1;
        if (console.keyboard->isDown(kit::Keyboard::ENTER)) {
            enterDown.push_back(frame);
        }
        if (console.ctrl(0)->a()) {
            aDown.push_back(frame);
        }
    });
    EXPECT_EQ(enterDown, (std::vector<int>{10, 11}));
    EXPECT_EQ(aDown, (std::vector<int>{20, 21, 22, 23, 24}));
}

TEST(ProgramRun, RunsOnce) {
    ProgramRun run(1, InputScript());
    run.run(1);
    EXPECT_THROW(run.run(1), std::exception);
}

} // namespace
