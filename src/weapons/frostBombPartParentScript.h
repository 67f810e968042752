#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

class Freezable;

/// The frost wave of a freeze bomb, on the root of its template. When the copy starts it is
/// removed after 8 s; it sinks 1.14 m from the camera's height and loses its roll; tilted
/// downwards by more than 2° it is made level (keeping its heading), except in level scene 9,
/// whose upper floors want the tilt; its fourth child is set loose where it stands; and each
/// ground-frost piece in `grounds` is laid flat on the floor (`groundHeight`), unless it lies
/// more than 2.7 m above or below the floor, where there is no floor for it: then it is hidden.
///
/// The wave's particles (csParticleMove) freeze through it: each chicken freezes once per wave,
/// however many particles reach it. The loose child goes with the wave at its end.
class frostBombPartParentScript : public Behaviour {
  public:
    /// Seconds the wave lives.
    static constexpr float kLifetime = 8.0f;
    /// How far the wave sinks at its start (metres).
    static constexpr float kSink = 1.14f;
    /// Tilted downwards past this (degrees), the wave is made level.
    static constexpr float kLevelAbove = 2.0f;
    /// Ground-frost pieces further than this above or below the floor are hidden (metres).
    static constexpr float kGroundReach = 2.7f;
    /// The child set loose at the start.
    static constexpr int kLooseChild = 3;

    std::vector<Ref<GameObject>> grounds;  ///< the ground-frost pieces
    float groundHeight = 0.03f;            ///< height the ground frost lies at (just above the floor)
    Ref<GameObject> looseChild;            ///< the child set loose (for testers)
    int frozen = 0;                        ///< chickens this wave has frozen (for testers)

    /// The start (see the class comment).
    void Start() override;

    /// Freezes `chicken` unless this wave froze it already.
    void Freeze(Freezable& chicken);

    static void Fields(Reflect<frostBombPartParentScript>& r);

  private:
    void Settle();
    void LayGround();

    std::unordered_set<std::uint64_t> frozen_;  ///< the chickens frozen, by object id
};

}  // namespace pb
