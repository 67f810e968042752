#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"

namespace pb {

class AudioSource;

/// Small sound steps the enemies share: a random pick from a clip list and a one-shot that quietly
/// does nothing when the source is missing, switched off or on an inactive object (a chicken that is
/// being put back in the pool makes no sound).
class EnemySound {
  public:
    /// A random entry of `clips` (the engine's seeded generator); nullptr when the list is empty.
    static const AssetRef<AudioClip>* Pick(const std::vector<AssetRef<AudioClip>>& clips);
    /// Plays `clip` once on `source` at `volume` (times the source's own volume). False when nothing played.
    static bool PlayOnce(AudioSource* source, const AssetRef<AudioClip>& clip, float volume);
    /// Makes `clip` the source's main clip and plays it from the start; `loop` as given.
    static bool PlayMain(AudioSource* source, const AssetRef<AudioClip>& clip, bool loop);
};

}  // namespace pb
