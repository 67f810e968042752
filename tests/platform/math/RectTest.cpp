#include <gtest/gtest.h>

#include "platform/math/Rect.h"

namespace pb {
namespace {

TEST(RectTest, EdgesAndCentre) {
    const Rect r{10, 20, 30, 40};
    EXPECT_FLOAT_EQ(r.xMin(), 10.0f);
    EXPECT_FLOAT_EQ(r.xMax(), 40.0f);
    EXPECT_FLOAT_EQ(r.yMin(), 20.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_EQ(r.size(), (Vector2{30, 40}));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
}

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{5, 2}, true},  {{0, 0}, true},       {{9.99f, 4.99f}, true}, {{10, 2}, false},
        {{5, 5}, false}, {{-0.01f, 2}, false}, {{5, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    // Two rectangles sharing an edge never both claim a point on it.
    const Rect next{10, 0, 10, 5};
    EXPECT_FALSE(r.Contains({10, 2}) && next.Contains({10, 2}));
    EXPECT_TRUE(next.Contains({10, 2}));
    // A negative size covers the same area as its flipped form.
    const Rect flipped{10, 5, -10, -5};
    EXPECT_TRUE(flipped.Contains({5, 2}));
    EXPECT_FALSE(flipped.Contains({11, 2}));
    EXPECT_FALSE((Rect{0, 0, 0, 0}).Contains({0, 0}));
}

TEST(RectTest, Overlaps) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching only
    EXPECT_FALSE(r.Overlaps({20, 20, 1, 1}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));  // inside
}

}  // namespace
}  // namespace pb
