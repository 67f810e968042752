#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// Plays sound clips from an object: one main clip (Play, Stop, Pause, UnPause, loop, time)
/// plus any number of overlapping one-shots (PlayOneShot). Volume, pitch, mute and the spatial
/// settings are read every frame, so changes apply to sounds already playing. Disabling the
/// component or deactivating its object stops everything it plays; with `playOnAwake` it starts
/// `clip` again each time it is enabled.
class AudioSource : public Behaviour {
  public:
    AssetRef<AudioClip> clip;          ///< the main clip (asset name in scene files)
    float volume = 1;                  ///< linear, 0..1
    float pitch = 1;                   ///< playback rate: 2 = an octave up and twice as fast (0..8)
    bool loop = false;                 ///< the main clip restarts at its end
    bool mute = false;                 ///< silent, but time still runs
    bool playOnAwake = true;           ///< play `clip` whenever the component is enabled
    bool ignoreListenerPause = false;  ///< keeps playing through AudioListener::pause (menus)
    float spatialBlend = 0;            ///< 0: plain 2D sound; 1: panned and attenuated from the listener
    float minDistance = 1;             ///< metres: full volume up to here (3D)
    float maxDistance = 500;           ///< metres: no further attenuation past here (3D)
    std::string output;                ///< mixer group ("SFX", "Chick", "Music"…); "" = Master

    /// Starts `clip` from the beginning (or from a time set while stopped); restarts it when it
    /// already plays and ends a pause. Logs once and does nothing on a disabled source.
    void Play();
    /// Ends the main clip and every one-shot of this source; time goes back to 0.
    void Stop();
    /// Holds the main clip and the one-shots where they are (isPlaying turns false).
    void Pause();
    /// Resumes after Pause.
    void UnPause();
    /// Plays `oneShot` once on top of whatever plays, at `volume` × `volumeScale`, with this
    /// source's pitch, group and position. It cannot be stopped alone (Stop ends all of them).
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    /// PlayOneShot with a clip already loaded (nullptr: nothing happens).
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
    /// PlayOneShot of the clip asset `name` (logs when it cannot be loaded); for scenes and the console.
    void PlayClip(std::string name, float volumeScale);

    /// True while the main clip or a one-shot plays and the source is not paused (AudioListener::pause
    /// does not change it).
    bool isPlaying() const;
    /// Playback position of the main clip, seconds (0 when stopped, unless set with SetTime).
    float time() const;
    /// Moves the main clip to `seconds` (clamped to its length); set while stopped, the next
    /// Play starts there.
    void SetTime(float seconds);
    /// The linear gain the source plays at this frame: volume × mixer group chain × distance
    /// (0 when muted).
    float effectiveGain() const;

    /// Plays `clip` when `playOnAwake` is set.
    void OnEnable() override;
    /// Stops everything this source plays.
    void OnDisable() override;

    /// The reflected fields and methods (scene files, console).
    static void Fields(Reflect<AudioSource>& r);

  private:
    friend class AudioSystem;
    void WarnOnce(const std::string& what) const;
    /// Enabled and on an active object (its own OnEnable may not have run yet).
    bool Audible() const;

    int voice_ = 0;                             ///< device voice of the main clip (0: none)
    std::shared_ptr<const AudioClip> playing_;  ///< the clip of voice_
    bool paused_ = false;
    float pendingTime_ = 0;
    mutable int groupIndex_ = -1;                  ///< mixer group resolved from `output`
    mutable std::string resolvedOutput_ = "\x01";  ///< the `output` that groupIndex_ was resolved from
    mutable bool warned_ = false;
};

}  // namespace pb
