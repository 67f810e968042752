#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/math/Mathf.h"

namespace pb {

/// A linear RGBA colour in floats. 0..1 is the usual range; values above 1 are allowed (HDR
/// glow, flashes) and are kept as they are.
struct Color {
    float r = 0.0f;  ///< Red.
    float g = 0.0f;  ///< Green.
    float b = 0.0f;  ///< Blue.
    float a = 1.0f;  ///< Alpha, 1 opaque.

    /// (1, 1, 1, 1).
    static const Color white;
    /// (0, 0, 0, 1).
    static const Color black;
    /// (1, 0, 0, 1).
    static const Color red;
    /// (0, 1, 0, 1).
    static const Color green;
    /// (0, 0, 1, 1).
    static const Color blue;
    /// (1, 1, 0, 1).
    static const Color yellow;
    /// (0, 1, 1, 1).
    static const Color cyan;
    /// (1, 0, 1, 1).
    static const Color magenta;
    /// (0.5, 0.5, 0.5, 1).
    static const Color gray;
    /// (0, 0, 0, 0): fully transparent.
    static const Color clear;

    /// Straight blend of all four channels; t limited to [0, 1].
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// The colour of 8-bit channels (each divided by 255).
    static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                     std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; the '#' may be left out).
    /// On success fills `out` and returns true; otherwise leaves `out` untouched and returns false.
    static constexpr bool FromHex(std::string_view text, Color& out) {
        if (!text.empty() && text.front() == '#') text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8) return false;
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]);
            const int lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }

  private:
    static constexpr int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

/// Channel-wise sum (alpha included).
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
/// Channel-wise difference (alpha included).
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product, a tint (alpha included).
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
/// All four channels scaled.
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
/// All four channels scaled.
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}
/// Approximately equal: summed squared channel differences below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
/// Not operator==.
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

}  // namespace pb
