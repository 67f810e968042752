// Pointer positions from window units to drawable pixels: high-density screens, odd scales and missing sizes.
#include <gtest/gtest.h>

#include "platform/input/PointerMapping.h"

namespace pb {
namespace {

// The factor is drawable size over window size, taken per axis. For the tall window 720 / 480 and
// 1560 / 1040 are both 1.5, so (100, 1000) becomes (150, 1500). With either size still zero the
// point must come back unchanged, which also avoids dividing by zero.
TEST(PointerMappingTest, WindowUnitsBecomeDrawablePixels) {
    struct Case {
        const char* what;
        Vector2 window, drawable, point, expected;
    } cases[] = {
        {"one to one", {1280, 720}, {1280, 720}, {640, 360}, {640, 360}},
        {"a 2x display", {1280, 720}, {2560, 1440}, {640, 360}, {1280, 720}},
        {"the far corner on 2x", {1280, 720}, {2560, 1440}, {1280, 720}, {2560, 1440}},
        {"a 1.5x display, tall window", {480, 1040}, {720, 1560}, {100, 1000}, {150, 1500}},
        {"unequal axes", {1000, 500}, {1500, 1000}, {10, 10}, {15, 20}},
        {"no drawable size yet", {1280, 720}, {0, 0}, {33, 44}, {33, 44}},
        {"no window", {0, 0}, {2560, 1440}, {33, 44}, {33, 44}},
    };
    // The row's description is printed on failure, since the loop reports the same line for each
    // case.
    for (const Case& c : cases) {
        const Vector2 p = PointerMapping::WindowToDrawable(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what;
    }
    // Motion has no origin, so it uses the bare factors.
    const Vector2 s = PointerMapping::Scale({1280, 720}, {2560, 1440});
    EXPECT_FLOAT_EQ(s.x, 2);
    EXPECT_FLOAT_EQ(s.y, 2) << "relative motion scales the same way";
}

}  // namespace
}  // namespace pb
