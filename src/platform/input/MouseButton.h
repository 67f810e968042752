#pragma once

namespace pb {

/// The mouse buttons the input layer tracks.
enum class MouseButton {
    Left,    ///< primary button
    Right,   ///< secondary button
    Middle,  ///< wheel click
    X1,      ///< first side button ("back")
    X2,      ///< second side button ("forward")
    Count,   ///< number of buttons (not a button)
};

}  // namespace pb
