#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// Keeps the exclamation mark of a chicken's indicator upright while the arrow around it turns,
/// and removes the mark after a while.
///
/// Put it on a child of the mark's root (the mark's own part), never on the root: its timer
/// destroys its parent, which must be the mark and never the chicken's icon.
class exclamationMarkScript : public Behaviour {
  public:
    int speed = 10;  ///< how fast the mark turns upright (blend per second of game time)

    /// Seconds of game time from the mark's first frame until it removes its parent.
    static constexpr float kLifeSeconds = 20.0f;

    /// Starts the life timer.
    void Start() override;
    /// Turns toward upright: the rotation is blended (frame time × `speed`) toward the one that
    /// takes the object's up axis onto the world up axis.
    void Update() override;

    /// Reflection: `speed`.
    static void Fields(Reflect<exclamationMarkScript>& r);
};

}  // namespace pb
