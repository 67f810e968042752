/*
 * Picks random clips and starts them on a source, reporting whether playback was requested.
 */
#include "enemies/EnemySound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

namespace pb {

const AssetRef<AudioClip>* EnemySound::Pick(const std::vector<AssetRef<AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    // Points into the caller's list, so it is valid only while that list is unchanged.
    return &clips[static_cast<std::size_t>(Random::Index(static_cast<int>(clips.size())))];
}

bool EnemySound::PlayOnce(AudioSource* source, const AssetRef<AudioClip>& clip, float volume) {
    if (!source || !clip || !source->isActiveAndEnabled()) return false;
    source->PlayOneShot(clip, volume);
    return true;
}

bool EnemySound::PlayMain(AudioSource* source, const AssetRef<AudioClip>& clip, bool loop) {
    if (!source) return false;
    // Set before the active check, so clip and loop can change even though false is returned.
    source->clip = clip;
    source->loop = loop;
    if (!clip || !source->isActiveAndEnabled()) return false;
    source->Play();
    return true;
}

}  // namespace pb
