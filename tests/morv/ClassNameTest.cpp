/*
 * Checks that className gives a type's namespace path joined by dots, and that classNameOf, given
 * a base reference, names the object's dynamic class.
 */
#include "morv/ClassName.h"

#include "morv/chips/Chip.h"

#include <gtest/gtest.h>

namespace outer::inner {
// The virtual destructor makes Thing polymorphic, so the dynamic class can be seen.
struct Thing {
    virtual ~Thing() = default;
};
struct Derived : Thing {};
} // namespace outer::inner

namespace {

TEST(ClassName, IsTheFullDottedName) {
    EXPECT_EQ(morv::className<morv::chips::Chip>(), "morv.chips.Chip");
    EXPECT_EQ(morv::className<outer::inner::Thing>(), "outer.inner.Thing");
}

TEST(ClassName, OfAnObjectIsItsDynamicClass) {
    outer::inner::Derived d;
    const outer::inner::Thing& base = d;
    EXPECT_EQ(morv::classNameOf(base), "outer.inner.Derived");
}

} // namespace
