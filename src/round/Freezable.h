#pragma once

namespace pb {

class GameObject;

/// A chicken as the frost sees it: the freeze bomb's wave and the ground frost reach a chicken
/// through its freeze detector, a trigger tagged "fd" (running chicken), "fd2" (jumping chicken),
/// "fd3" (flying saucer) or "fd4" (big chicken) on the "FreezeDetect" layer below the chicken's
/// behaviour. Each kind's behaviour implements it (found with GetComponent<Freezable>()).
class Freezable {
  public:
    virtual ~Freezable() = default;
    /// The tag of this kind's freeze detector.
    virtual const char* FreezeDetectorTag() const = 0;
    /// Frost reached the detector: the kind's own freeze (its sound, the blue hit marker, the ice).
    virtual void IcedChicken() = 0;

    /// The chicken a freeze detector belongs to: the nearest Freezable on `detector` or above it
    /// whose detector tag is the detector's own tag. Null for any other object.
    static Freezable* OwnerOf(const GameObject& detector);
};

}  // namespace pb
