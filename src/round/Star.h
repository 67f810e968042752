#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

/// A star effect's chime: each time the effect is switched on it plays `greenStarSound` on
/// `starASource` at 0.8 volume.
class Star : public Behaviour {
  public:
    static constexpr float kVolume = 0.8f;

    AssetRef<AudioClip> greenStarSound;
    Ref<AudioSource> starASource;

    void OnEnable() override;

    static void Fields(Reflect<Star>& r) {
        r.Field("greenStarSound", &Star::greenStarSound).Field("starASource", &Star::starASource);
    }
};

}  // namespace pb
