/*
 * Tests for morv::State and morv::PseudoState. The fixture builds a State on a test console, and
 * each Item writes "name.u" or "name.r" into a shared log, so a test can compare the order of
 * calls against the expected log. The tests cover the construction defaults, the rules of add and
 * remove for the update and render lists, how update walks a list that changes while it runs, how
 * render clears before drawing, and PseudoState running only the object it was built with.
 */
#include "morv/State.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/PseudoState.h"
#include "morv/Rom.h"
#include "morv/audio/AudioMixer.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::AnyObject;
using Log = std::vector<std::string>;

// An item that logs its calls; `onUpdate` runs inside its update.
struct Item {
    Item(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void update(double) {
        log.push_back(name + ".u");
        // The hook runs after the log entry, so a test can change the state's lists while update
        // is walking them.
        if (onUpdate) {
            onUpdate();
        }
    }
    void render(morv::FrameBuffer&) { log.push_back(name + ".r"); }
    Log& log;
    std::string name;
    std::function<void()> onUpdate;
};

class StateTest : public ::testing::Test {
protected:
    std::shared_ptr<Item> item(const std::string& name) {
        return std::make_shared<Item>(log, name);
    }

    // The console must be declared before the state, because members are initialised in
    // declaration order and the state's initialiser dereferences the console.
    test::TestConsole console;
    morv::State state{*console};
    Log log;
};

TEST_F(StateTest, Construction) {
    EXPECT_EQ(&state.morv, console.console.get());
    EXPECT_EQ(state.frameBuffer.width(), 256);
    EXPECT_EQ(state.frameBuffer.height(), 240);
    EXPECT_EQ(state.clearColorIndex, 2); // the plain ROM's darkest colour
    EXPECT_EQ(state.audio->audioBufferCache, console->audioBufferCache.get());
    // The state has its own mixer, but that mixer uses the console's audio buffer cache.
    EXPECT_NE(state.audio.get(), console->audio.get());
    EXPECT_TRUE(state.updateList.empty() && state.renderList.empty());
    state.enter();
    state.leave(); // do nothing by default
}

TEST_F(StateTest, AddChoosesTheFirstNonNullArgument) {
    auto a = item("a"), u = item("u"), r = item("r");
    state.add(a);
    // Only the first non-null argument is used, and its position picks the lists: first goes into
    // both, second into the update list only, third into the render list only. Here only u is
    // added, and r waits for the next call.
    state.add(nullptr, u, r);
    state.add(nullptr, nullptr, r);
    state.add();
    EXPECT_EQ(state.updateList, (std::vector<AnyObject>{a, u}));
    EXPECT_EQ(state.renderList, (std::vector<AnyObject>{a, r}));
    state.remove(a);
    // Passing u third aims it at the render list, where it does not appear.
    state.remove(nullptr, nullptr, u); // not in the render list: no change
    EXPECT_EQ(state.updateList, (std::vector<AnyObject>{u}));
    EXPECT_EQ(state.renderList, (std::vector<AnyObject>{r}));
}

TEST_F(StateTest, AddingTwiceRunsTwiceAndRemoveTakesTheFirst) {
    auto a = item("a"), b = item("b");
    state.add(a);
    state.add(b);
    state.add(a);
    state.update(0);
    EXPECT_EQ(log, (Log{"a.u", "b.u", "a.u"}));
    // The list was {a, b, a}; only the first a is removed, which leaves {b, a}.
    state.remove(a);
    EXPECT_EQ(state.updateList, (std::vector<AnyObject>{b, a}));
}

TEST_F(StateTest, UpdateWalksTheLiveList) {
    auto a = item("a"), b = item("b"), c = item("c"), d = item("d");
    a->onUpdate = [&] {
        state.add(nullptr, d);    // reached in this walk
        state.remove(nullptr, a); // and b shifts into a's place: skipped
        a.reset();                // the list held the last reference
    };
    state.add(nullptr, a);
    state.add(nullptr, b);
    state.add(nullptr, c);
    // After a's hook the list reads b, c, d, and the walk moves on to the second slot, so b is
    // skipped while c and the newly added d both run.
    state.update(0);
    EXPECT_EQ(log, (Log{"a.u", "c.u", "d.u"}));
}

TEST_F(StateTest, RenderClearsTheGivenFrameBufferThenDraws) {
    morv::FrameBuffer other(4, 2);
    other.fill(9);
    state.add(item("a"));
    state.render(other);
    // The given buffer, not the state's own, is filled with clearColorIndex (2) before the items
    // draw.
    EXPECT_EQ(other.get(3, 1), 2);
    EXPECT_EQ(log, (Log{"a.r"}));
    state.clearColorIndex = std::nullopt;
    other.fill(9);
    state.render(other);
    // With no clear colour the buffer is left as it was, so the 9 survives.
    EXPECT_EQ(other.get(3, 1), 9);
}

TEST_F(StateTest, ItemWithoutTheOperationRaises) {
    struct UpdateOnly {
        void update(double) {}
    };
    state.add(std::make_shared<UpdateOnly>());
    state.update(0);
    try {
        // UpdateOnly has no render, so the render call raises the error.
        state.render(state.frameBuffer);
        FAIL();
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
}

TEST_F(StateTest, FunctionObjects) {
    int updates = 0;
    AnyObject o = AnyObject::of([&](double) { ++updates; }, nullptr);
    AnyObject p = AnyObject::of([&](double) { ++updates; }, nullptr);
    // Two objects built from lambdas that look the same still compare unequal.
    EXPECT_NE(o, p);
    state.add(o);
    state.add(nullptr, p);
    state.update(0);
    EXPECT_EQ(updates, 2);
    // Both objects were built with a null render operation, so rendering raises.
    EXPECT_THROW(state.render(state.frameBuffer), morv::Error);
}

TEST_F(StateTest, EmptyPaletteClearsWithZero) {
    test::TestConsole empty(std::make_shared<morv::Rom>(morv::Palette({}), morv::RomContent{}));
    morv::State s(*empty);
    // With no colours in the palette, the clear index falls back to 0.
    EXPECT_EQ(s.clearColorIndex, 0);
}

TEST_F(StateTest, PseudoStateRunsItsObjectOnly) {
    auto a = item("a");
    morv::PseudoState pseudo(*console, a);
    pseudo.add(item("listed"));
    pseudo.frameBuffer.fill(7);
    pseudo.update(0);
    // The listed item is never run, and render does not clear the buffer, so the 7 remains.
    pseudo.render(pseudo.frameBuffer);
    EXPECT_EQ(log, (Log{"a.u", "a.r"}));
    EXPECT_EQ(pseudo.frameBuffer.get(0, 0), 7);
}

} // namespace
