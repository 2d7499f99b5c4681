/*
 * Checks morv::Fn. An Fn that is empty, whether default-built or made from a null function pointer
 * or an empty std::function, tests false and throws morv::Error when called. A running callable
 * may also assign a new callable to its own Fn and still finish.
 */
#include "morv/Fn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(Fn, EmptyCallRaisesNullFunctionPointer) {
    morv::Fn<void()> empty;
    morv::Fn<int(int)> fromNullPointer = static_cast<int (*)(int)>(nullptr);
    morv::Fn<int(int)> fromEmptyFunction = std::function<int(int)>();
    EXPECT_FALSE(empty);
    EXPECT_FALSE(fromNullPointer);
    EXPECT_FALSE(fromEmptyFunction);
    try {
        empty();
        FAIL() << "no error";
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
}

TEST(Fn, CallableThatReplacesItsOwnFieldFinishesSafely) {
    morv::Fn<void()> field;
    std::string log;
    std::string captured = "first";
    field = [&field, &log, captured] {
        field = [&log] { log += "second;"; };
        log += captured + ";"; // reads a capture after the field was replaced
    };
    field();
    field();
    // The first call ends with the old lambda's own capture; the second runs the replacement.
    EXPECT_EQ(log, "first;second;");
}

} // namespace
