#pragma once

namespace pb {

/// Where text (or a layout group's children) sits inside a rectangle: three rows times three
/// columns. Stored as int in scene files: 0 UpperLeft … 8 LowerRight, row by row.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// Horizontal fraction of an anchor: 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    const int column = static_cast<int>(a) % 3;
    return column < 0 ? 0.0f : column * 0.5f;
}
/// Vertical fraction of an anchor measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float AnchorFromTop(TextAnchor a) {
    const int row = static_cast<int>(a) / 3;
    return row < 0 || row > 2 ? 0.0f : row * 0.5f;
}

}  // namespace pb
