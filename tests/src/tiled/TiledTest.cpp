/*
 * Tests Tiled's property lookup against one shared list of property records: which record a name
 * finds, which value or default comes back, and which inputs raise the list-shape error. Most
 * checks compare addresses, so they confirm that a result points into PROPS or at the default that
 * was passed in, not at a copy.
 */
#include "src/tiled/Tiled.h"

#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The records include a repeated name, a null name, a missing name, a numeric name and a record
// without a value, so each lookup rule has a record to hit.
const json PROPS = json::parse(R"([
    {"name": "health", "type": "int", "value": 30},
    {"name": "next", "type": "string", "value": "battle"},
    {"name": "next", "type": "string", "value": "second"},
    {"name": null, "value": "null name"},
    {"value": "no name"},
    {"name": 7, "value": "number name"},
    {"name": "empty"}])");

TEST(TiledTest, GetTiledPropFindsTheFirstRecordOfTheName) {
    // Names match as JSON values. "Next" differs in case and "7" is a string, not the number 7, so
    // neither finds a record.
    const struct {
        json name;
        const json* record;
    } cases[] = {
        {"health", &PROPS[0]}, {"next", &PROPS[1]}, // the first of two
        {nullptr, &PROPS[3]},  {7, &PROPS[5]},      {"Next", nullptr}, {"7", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tiled::getTiledProp(PROPS, c.name), c.record) << c.name;
    }
    EXPECT_EQ(Tiled::getTiledProp(json::parse(R"([{"value": 1}])"), nullptr)->at("value"), 1)
        << "a record without a name has the null name";
    // A null list and an empty array both find nothing rather than raising.
    EXPECT_EQ(Tiled::getTiledProp(nullptr, "next"), nullptr);
    EXPECT_EQ(Tiled::getTiledProp(json::array(), "next"), nullptr);
}

TEST(TiledTest, GetTiledPropValGivesTheValueAsStoredOrTheDefaultWithoutCopying) {
    const json hundred = 100;
    const json none;
    EXPECT_EQ(&Tiled::getTiledPropVal(PROPS, "health", hundred), &PROPS[0]["value"]);
    EXPECT_EQ(Tiled::getTiledPropVal(PROPS, "next", none), "battle");
    EXPECT_EQ(&Tiled::getTiledPropVal(PROPS, "missing", hundred), &hundred);
    EXPECT_EQ(&Tiled::getTiledPropVal(PROPS, "missing", none), &none);
    // A null list also falls back to the default, and gives that same object back.
    EXPECT_EQ(&Tiled::getTiledPropVal(nullptr, "health", hundred), &hundred);
    EXPECT_EQ(Tiled::getTiledPropVal(PROPS, "empty", hundred), nullptr)
        << "a record without a value gives null, not the default";
}

TEST(TiledTest, APropertyListThatIsNoListOfRecordsIsAnError) {
    // The cases are an object, a number, a string, and an array whose non-record element comes
    // after a record that does not match.
    for (const char* props : {R"({"name": "next"})", "3", R"("next")", R"([{"name": "a"}, 5])"}) {
        EXPECT_MORV_ERROR(Tiled::getTiledProp(json::parse(props), "next"),
                          "Tiled properties must be a list of records");
    }
}

} // namespace
