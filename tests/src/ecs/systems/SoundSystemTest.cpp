#include "src/ecs/systems/SoundSystem.h"

#include "src/ecs/components/Sound.h"
#include "src/shared/StepClock.h"
#include "tests/src/ecs/Probe.h"
#include "tests/src/ecs/systems/SmallEngine.h"
#include "tests/support/TestAudio.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestRoms.h"
#include "tests/support/TraceCapture.h"

#include "morv/audio/AudioBufferCache.h"
#include "morv/audio/AudioChannel.h"
#include "morv/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::SoundSystem;
using small_engine::install;
using small_engine::spawn;

class SoundSystemTest : public ::testing::Test {
protected:
    // The names of the sounds started on the mixer since the last call.
    std::vector<std::string> started() {
        std::vector<std::string> names;
        const auto& playing = mixer.playing();
        for (std::size_t i = seen_; i < playing.size(); ++i) {
            const auto buffer = std::static_pointer_cast<test::TestChannel>(playing[i])->buffer;
            for (const auto& [name, b] : console->audioBufferCache->buffers()) {
                if (b == buffer) {
                    names.push_back(name);
                }
            }
        }
        seen_ = playing.size();
        return names;
    }
    std::shared_ptr<ecs::Entity> request(const std::string& name) {
        return spawn(engine, {std::make_shared<Sound>(name)});
    }

    test::TestConsole console{test::romWithSounds({"coin", "hit0", "pew"})};
    morv::audio::AudioMixer& mixer = *console->audio;
    ecs::Engine engine;
    std::shared_ptr<SoundSystem> system = install<SoundSystem>(engine, &mixer);

private:
    std::size_t seen_ = 0;
};

// However many entities ask for a name in a frame, it plays once; different
// names all start, in the order of their names; the requests are consumed.
TEST_F(SoundSystemTest, EachNameOncePerFrame) {
    auto a = request("hit0");
    auto b = request("hit0");
    request("pew");
    request("coin");
    engine.update(0.1);
    EXPECT_EQ(started(), (std::vector<std::string>{"coin", "hit0", "pew"}));
    EXPECT_FALSE(a->has<Sound>());
    EXPECT_FALSE(b->has<Sound>());
    EXPECT_TRUE(system->ent_map().empty());
    EXPECT_TRUE(engine.ent_map().contains(a->ID));
    engine.update(0.1);
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(system->playMap().empty());
    a->add({std::make_shared<Sound>("hit0")});
    engine.update(0.1);
    EXPECT_EQ(started(), (std::vector<std::string>{"hit0"}));
}

// With the level's clock, a frame of several steps starts a name once, as a
// frame of one step does; the next frame starts it again.
TEST_F(SoundSystemTest, AFrameOfSeveralStepsStartsEachNameOnce) {
    ecs::Engine level;
    StepClock clock;
    install<SoundSystem>(level, &mixer, &clock);
    auto e = spawn(level, {});
    auto playFrame = [&](double dt) {
        clock.play(dt, [&] {
            e->add({std::make_shared<Sound>("hit0")});
            level.update(StepClock::STEP);
            return true;
        });
        return started();
    };
    EXPECT_EQ(playFrame(0.1), std::vector<std::string>{"hit0"});
    EXPECT_EQ(playFrame(StepClock::STEP), std::vector<std::string>{"hit0"});
    EXPECT_EQ(playFrame(0.25), std::vector<std::string>{"hit0"});
    EXPECT_TRUE(playFrame(0).empty());
}

// A request made after the system's pass (later in the frame, or between
// frames) plays in the next frame.
TEST_F(SoundSystemTest, LateRequestPlaysNextFrame) {
    std::shared_ptr<ecs::Entity> e = spawn(engine, {});
    bool asked = false;
    install<ecs::testing::Probe>(engine, ecs::ComponentClasses{}, [&](ecs::Entity& m) {
        if (&m == e.get() && !asked) {
            asked = true;
            m.add({std::make_shared<Sound>("pew")});
        }
    });
    engine.update(0.1);
    EXPECT_TRUE(started().empty());
    engine.update(0.1);
    EXPECT_EQ(started(), (std::vector<std::string>{"pew"}));
}

// A name the cartridge lacks plays nothing: the mixer's trace line names it,
// the request is consumed, and the other sounds of the frame play.
TEST_F(SoundSystemTest, UnknownNameIsTracedAndConsumed) {
    test::TraceCapture trace;
    auto e = request("boom");
    request("coin");
    engine.update(0.1);
    EXPECT_EQ(started(), (std::vector<std::string>{"coin"}));
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{"morv/audio/AudioMixer:37: boom - no such audio buffer"}));
    EXPECT_FALSE(e->has<Sound>());
    engine.update(0.1);
    EXPECT_EQ(trace.lines().size(), 1u);
}

TEST_F(SoundSystemTest, WithoutAMixerRequestsAreStillConsumed) {
    ecs::Engine level;
    install<SoundSystem>(level, nullptr);
    auto e = spawn(level, {std::make_shared<Sound>("coin")});
    level.update(0.1);
    EXPECT_FALSE(e->has<Sound>());
}

} // namespace
