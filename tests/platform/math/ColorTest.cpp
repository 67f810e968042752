/*
 * Checks hex parsing and arithmetic on Color. Parsing reports success through its return value and
 * writes the colour to an output argument, so both are checked; arithmetic works on the four
 * channels, alpha included, without clamping.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "platform/math/Color.h"

namespace pb {

// GoogleTest finds this through the namespace of Color, so it has to stay in pb and outside the
// unnamed namespace. Without it a failed comparison would not show readable channels.
static void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

TEST(ColorTest, FromHexAcceptsBothLengths) {
    struct Case {
        std::string_view text;
        Color expected;
    };
    // The # is optional and case does not matter. Six digits mean full alpha; with eight the last
    // pair is alpha, so 80 gives 128 / 255.
    const Case cases[] = {
        {"#FF0000", Color::red},
        {"#00ff00", Color::green},
        {"#0000FFff", Color::blue},
        {"#00000000", Color::clear},
        {"#FFFFFF80", Color{1, 1, 1, 128 / 255.0f}},
        {"336699", Color::FromBytes(0x33, 0x66, 0x99)},
        {"#aBcDeF12", Color::FromBytes(0xab, 0xcd, 0xef, 0x12)},
    };
    for (const Case& c : cases) {
        // Starts from a colour that no case expects, so a parse that writes nothing is noticed.
        Color out = Color::magenta;
        EXPECT_TRUE(Color::FromHex(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsJunkAndLeavesTheColourAlone) {
    // Wrong lengths, a doubled #, and strings of the right length with a character that is not a
    // hex digit. Colour names are not accepted.
    const std::string_view bad[] = {"",        "#",       "#FFF",     "#FFFFF",    "#FFFFFFF", "#FFFFFFFFF",
                                    "#GG0000", "#12 456", "##FF0000", "#FF00000x", "red"};
    for (std::string_view text : bad) {
        Color out = Color::cyan;
        EXPECT_FALSE(Color::FromHex(text, out)) << "'" << text << "'";
        EXPECT_EQ(out, Color::cyan) << "'" << text << "'";
    }
}

TEST(ColorTest, ArithmeticKeepsHdrValues) {
    EXPECT_EQ(Color::FromBytes(255, 0, 51, 255), (Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(Color::FromBytes(0, 0, 0), Color::black);
    const Color hot = Color::white * 4.0f;
    EXPECT_FLOAT_EQ(hot.r, 4.0f);  // not clamped
    EXPECT_FLOAT_EQ(hot.a, 4.0f);
    // Channels multiply one by one: (1, 1, 0) times (0, 1, 1) leaves green.
    EXPECT_EQ(Color::yellow * Color::cyan, Color::green);
    // Alpha is added like the rest, 1 + 1 = 2.
    EXPECT_EQ(Color::red + Color::blue, (Color{1, 0, 1, 2}));
    EXPECT_EQ(0.5f * Color::white, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color::gray);
    // The fraction is limited to 1, so 7 ends at the target instead of running past it.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 7.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_NE(Color::red, Color::green);
}

}  // namespace
}  // namespace pb
