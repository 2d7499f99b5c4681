/*
 * Runs the whole program on the headless backend and checks what it sets up: the window's
 * attributes and the metadata, the splash drawn at scale 3, the effect of window arguments and of
 * a config map, the full-screen event, the exit code of poweroff, and where start places the
 * document. run hands ProcessEntry::run to runMain, and the script stands in for the loop.
 * Accessors reach the window, document and console through the current Application while the
 * script runs.
 */
#include "src/ApplicationMain.h"

#include "morv/MORV.h"
#include "morv/Rom.h"
#include "morv/extra/Splash.h"
#include "morv/openfl/BIOS.h"
#include "src/DocumentClass.h"
#include "src/MORVConfig.h"
#include "src/ProcessEntry.h"
#include "tests/support/CleanState.h"
#include "tests/support/HeadlessApp.h"

#include "kit/Application.h"
#include "kit/Bitmap.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program on the headless backend: `script` runs in place of the loop.
class ProgramTest : public test::CleanState {
protected:
    // The program name is prepended, so the given arguments start at index 1; the result is the
    // code runMain gets back from ProcessEntry::run.
    int run(std::vector<std::string> arguments, const std::function<void()>& script) {
        arguments.insert(arguments.begin(), "skarnel");
        kit::System::setArguments(std::move(arguments));
        backend.setScript(script);
        return backend.runMain(ProcessEntry::run);
    }

    static kit::Window& window() { return *kit::Application::current()->window(); }
    static kit::Stage& stage() { return window().stage(); }
    // Expects the layout start builds: stage child 0 is a container whose child 0 is the
    // DocumentClass. Call it only after the preloader completes, since the stage has no children
    // before then.
    static DocumentClass& document() {
        auto root = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage().getChildAt(0));
        auto document = std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0));
        return *document;
    }
    static morv::MORV& console() { return *document().console(); }
    // The console's bios is cast to the OpenFL BIOS, whose bitmap is the picture placed in the
    // document.
    static kit::Bitmap& bitmap() {
        return *static_cast<morv::openfl::BIOS&>(*console().bios).bitmap();
    }

    kit::headless::HeadlessBackend backend;
};

TEST_F(ProgramTest, OpensItsWindowAndShowsTheSplashAtScale3) {
    const int code = run({}, [&] {
        const kit::WindowAttributes& attributes = window().attributes();
        EXPECT_EQ(attributes.title, "Skarnel");
        EXPECT_EQ(attributes.width, 768);
        EXPECT_EQ(attributes.height, 720);
        EXPECT_EQ(attributes.frameRate, 60);
        EXPECT_TRUE(attributes.resizable);
        EXPECT_FALSE(attributes.fullscreen || attributes.borderless || attributes.hidden);
        EXPECT_FALSE(attributes.x || attributes.y);
        EXPECT_EQ(attributes.context.background, 0xFFFFFFu);
        EXPECT_FALSE(attributes.context.vsync);
        EXPECT_TRUE(attributes.context.hardware && attributes.context.depth &&
                    attributes.context.stencil);
        EXPECT_EQ(attributes.context.colorDepth, 32);
        EXPECT_EQ(attributes.context.antialiasing, 0);
        using Meta = std::vector<std::pair<std::string, std::string>>;
        // The metadata is compared as an ordered vector, so the order of the pairs matters as well
        // as their values.
        EXPECT_EQ(kit::Application::current()->meta(), (Meta{{"build", "12"},
                                                             {"company", "Orvint"},
                                                             {"file", "game"},
                                                             {"name", "Dez"},
                                                             {"packageName", "dev.orvint.pelvane"},
                                                             {"version", "1.0.0"}}));
        EXPECT_EQ(stage().numChildren(), 0); // until the preloader completes

        backend.runFrames(30); // within the splash's second
        // The root container holds the document object, which holds the bitmap.
        ASSERT_EQ(stage().numChildren(), 1);
        EXPECT_EQ(console().config, MORVConfig::morvConfig);
        EXPECT_NE(dynamic_cast<morv::extra::Splash*>(console().state().get()), nullptr);
        EXPECT_EQ(bitmap().parent(), &document());
        EXPECT_EQ(bitmap().scaleX(), 3);
        EXPECT_EQ(bitmap().scaleY(), 3);
        const kit::headless::Frame& frame = backend.lastFrame();
        ASSERT_EQ(frame.layers.size(), 1u);
        EXPECT_EQ(frame.layers[0].width, 768);
        EXPECT_EQ(frame.layers[0].height, 720);
        EXPECT_EQ(frame.layers[0].x, 0);
        // The disc in the palette's darkest colour under the sprite.
        const morv::Palette& palette = console().rom->palette;
        // The expected pixel is that palette entry's output, cast to the 32-bit value the headless
        // frame stores.
        const auto darkest = static_cast<uint32_t>(palette.get(palette.darkest())->output());
        EXPECT_EQ(frame.layers[0].picture.at(128, 146), darkest);
    });
    EXPECT_EQ(code, 0); // the loop's result
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(ProgramTest, WindowArgumentsChangeTheWindowBeforeItIsMade) {
    // Only the width changes, so the scale stays 3; x = 116 equals (1000 - 768) / 2, with 768 the
    // layer width seen in the first test.
    run({"--window-width=1000"}, [&] {
        EXPECT_EQ(stage().stageWidth(), 1000);
        backend.runFrames(1);
        EXPECT_EQ(bitmap().scaleX(), 3);
        EXPECT_EQ(bitmap().x(), 116);
        EXPECT_EQ(bitmap().y(), 0);
    });
}

TEST(Program, AFullScreenWindowAlsoGetsAFullScreenEvent) {
    // Each pass has its own backend and arguments. The listeners go on in the script before the
    // single frame runs. Both passes must see resize, and only the full-screen pass also gets
    // fullScreen, after it.
    for (bool fullscreen : {false, true}) {
        kit::headless::HeadlessBackend backend;
        kit::System::setArguments(
            {"skarnel", "--window-fullscreen=" + std::string(fullscreen ? "true" : "false")});
        std::vector<std::string> events;
        backend.setScript([&] {
            kit::Stage& stage = kit::Application::current()->window()->stage();
            for (const char* type : {kit::Event::RESIZE, kit::FullScreenEvent::FULL_SCREEN}) {
                stage.addEventListener(type,
                                       [&](const kit::Event& e) { events.push_back(e.type()); });
            }
            backend.runFrames(1);
        });
        backend.runMain(ProcessEntry::run);
        EXPECT_EQ(events, fullscreen ? (std::vector<std::string>{"resize", "fullScreen"})
                                     : std::vector<std::string>{"resize"});
    }
    // Arguments live in kit::System for the whole process, so they are cleared to keep later tests
    // from inheriting the full-screen flag.
    kit::System::setArguments({});
}

TEST_F(ProgramTest, PoweroffEndsTheProcessWith0) {
    const int code = run({}, [&] {
        backend.runFrames(1);
        // poweroff must end the process rather than return: reaching the next line fails the test,
        // and the run's code must be 0.
        console().poweroff();
        ADD_FAILURE() << "poweroff returned";
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST(ApplicationMain, AConfigChangesTheAttributesThenTheCommandLine) {
    kit::headless::HeadlessBackend backend;
    MORVConfig::init();
    kit::System::setArguments({"skarnel", "--window-height=600"});
    std::optional<kit::WindowAttributes> seen;
    backend.setScript([&] { seen = kit::Application::current()->window()->attributes(); });
    // Config values apply first and the command line after. Height 600 therefore beats the
    // config's 700, while width and background keep the config's values. The unknown key does not
    // stop the window from being made.
    backend.runMain([] {
        ApplicationMain::create(ApplicationMain::Config{
            {"width", "1000"}, {"height", "700"}, {"background", "0x102030"}, {"nothing", "1"}});
    });
    kit::System::setArguments({});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->width, 1000);
    EXPECT_EQ(seen->height, 600);
    EXPECT_EQ(seen->context.background, 0x102030u);
}

TEST(ApplicationMain, StartUsesTheStagesFirstContainerOrMakesOne) {
    MORVConfig::init();
    {
        test::HeadlessApp app;
        // The first child is a container, so start puts the document inside it and adds nothing to
        // the stage.
        auto root = app.stage().addChild(std::make_shared<kit::Sprite>());
        ApplicationMain::start(app.stage());
        EXPECT_EQ(app.stage().numChildren(), 1);
        EXPECT_NE(std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(0)), nullptr);
    }
    {
        test::HeadlessApp app;
        // A Bitmap as first child is passed over: start adds a MovieClip as the second child and
        // puts the document in that.
        app.stage().addChild(std::make_shared<kit::Bitmap>());
        ApplicationMain::start(app.stage());
        ASSERT_EQ(app.stage().numChildren(), 2);
        auto made = std::dynamic_pointer_cast<kit::MovieClip>(app.stage().getChildAt(1));
        ASSERT_NE(made, nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<DocumentClass>(made->getChildAt(0)), nullptr);
    }
}

} // namespace
