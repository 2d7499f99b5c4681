/*
 * Checks how ProcessEntry ends the program on the headless backend: each thrown value tried here
 * becomes one message box titled Error and an exit status of -1, while kit::System::exit(0) inside
 * guard returns 0 with no box. boxes joins each recorded box into "title: message" so a case
 * compares against one string.
 */
#include "src/ProcessEntry.h"

#include "morv/Error.h"

#include "kit/System.h"
#include "kit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::headless::MessageBoxRecord;

std::vector<std::string> boxes(const kit::headless::HeadlessBackend& backend) {
    std::vector<std::string> shown;
    for (const MessageBoxRecord& box : backend.messageBoxes()) {
        shown.push_back(box.title + ": " + box.message);
    }
    return shown;
}

TEST(ProcessEntry, AnErrorShowsTheErrorBoxAndEndsWithMinus1) {
    struct NotAnError {};
    struct Case {
        std::function<void()> body;
        std::string box;
    };
    for (const Case& c : {
             // A value that is no exception at all is shown with the message null, and an empty
             // runtime_error leaves only the title and separator.
             Case{[] { throw morv::Error("Invalid magic number"); }, "Error: Invalid magic number"},
             Case{[] { throw std::runtime_error(""); }, "Error: "},
             Case{[] { throw NotAnError{}; }, "Error: null"},
         }) {
        // A fresh backend per case keeps one case's boxes and exit code out of the next.
        kit::headless::HeadlessBackend backend;
        EXPECT_EQ(backend.runMain([&] { ProcessEntry::guard(c.body); }), -1);
        EXPECT_EQ(boxes(backend), std::vector<std::string>{c.box});
        EXPECT_EQ(backend.exitCode(), -1);
    }
}

TEST(ProcessEntry, AnExitIsNoError) {
    kit::headless::HeadlessBackend backend;
    EXPECT_EQ(backend.runMain([] { ProcessEntry::guard([] { kit::System::exit(0); }); }), 0);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST(ProcessEntry, AnErrorLeavingTheLoopReachesTheHandler) {
    kit::headless::HeadlessBackend backend;
    kit::System::setArguments({"skarnel"});
    backend.setScript([&] {
        // Two frames run before the throw, so the error leaves the running frame loop rather than
        // start-up, yet it must reach the same handler.
        backend.runFrames(2);
        throw morv::Error("Mod by 0 Error.");
    });
    EXPECT_EQ(backend.runMain(ProcessEntry::run), -1);
    EXPECT_EQ(boxes(backend), std::vector<std::string>{"Error: Mod by 0 Error."});
}

} // namespace
