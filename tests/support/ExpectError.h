/*
 * Checks that a statement raises morv::Error with exactly the given message, and fails the test
 * when it raises nothing.
 */
#pragma once

// EXPECT_MORV_ERROR(statement, text): the statement raises morv::Error whose
// message is exactly text.

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <string>

// do/while(false) makes the macro a single statement. ADD_FAILURE runs only if nothing was thrown.
// Exceptions of other types are not caught and leave the test.
#define EXPECT_MORV_ERROR(statement, text)                                                         \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no error from " #statement;                                          \
        } catch (const morv::Error& e) {                                                           \
            EXPECT_EQ(std::string(e.what()), std::string(text)) << "from " #statement;             \
        }                                                                                          \
    } while (false)
