#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// The ears: sounds with a spatial blend above 0 are panned and attenuated from this object's
/// position and facing (usually the main camera). Without a live listener the ears sit at the
/// world origin facing +z. The statics apply to all sound.
class AudioListener : public Behaviour {
  public:
    /// Pauses every source (and its one-shots) except those with `ignoreListenerPause`; their
    /// playback positions stand still until it is cleared. Unlike a time scale of 0, which never
    /// pauses sound. Goes back to false when an engine's audio shuts down.
    static inline bool pause = false;
    /// Overall loudness of everything, linear 0..1. Goes back to 1 when an engine's audio shuts down.
    static inline float volume = 1.0f;

    /// Becomes the ears of the sound system (the last one enabled wins).
    void OnEnable() override;
    /// Stops being the ears.
    void OnDisable() override;

    /// No fields of its own.
    static void Fields(Reflect<AudioListener>& /*r*/) {}
};

}  // namespace pb
