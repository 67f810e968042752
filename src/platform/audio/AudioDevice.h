#pragma once
#include <memory>
#include <string>

#include "platform/math/Vector3.h"

namespace pb {

class AudioClip;

/// Where sound goes: the OpenAL Soft device in the window build, or the null device that
/// plays nothing but keeps time (headless runs and machines without a sound device).
/// Voices are numbered by the device; a voice id that has ended or been stopped is never
/// reused during the device's life and simply reads as not active.
class AudioDevice {
  public:
    /// What a playing voice sounds like this frame; AudioSystem recomputes it every frame.
    struct VoiceSettings {
        float gain = 1;       ///< final linear gain (source volume × mixer chain × distance, 0 when muted)
        float pitch = 1;      ///< playback rate, 1 = as recorded (0..8)
        bool loop = false;    ///< restart at the clip's start instead of ending
        bool paused = false;  ///< held in place (Pause, or the listener pause)
        Vector3 direction;    ///< where it comes from, in the listener's frame; zero = straight ahead (2D)
    };

    /// Ends every voice and releases the output.
    virtual ~AudioDevice() = default;
    /// A short name for logs ("OpenAL Soft: <device>", "null").
    virtual std::string name() const = 0;
    /// Whether this device only keeps time (no sound is produced).
    virtual bool isNull() const = 0;
    /// Starts `clip` at `offset` seconds; returns the voice id, or 0 when no voice is free.
    /// `oneShot` voices may be taken back for newer sounds when the device runs out of voices.
    virtual int Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                      double offset, bool oneShot) = 0;
    /// Applies new settings to a voice (ignored for ended voices).
    virtual void Apply(int voice, const VoiceSettings& settings) = 0;
    /// Ends a voice now.
    virtual void Stop(int voice) = 0;
    /// True from Start until the voice ends (a non-looping clip played out) or is stopped.
    /// A paused voice is still active. A device may notice the end only at its next Advance.
    virtual bool Active(int voice) const = 0;
    /// Playback position in seconds into the clip (0 for ended voices).
    virtual double Position(int voice) const = 0;
    /// Moves a voice to `seconds` into its clip.
    virtual void Seek(int voice, double seconds) = 0;
    /// Called once a frame, after Apply, with the frame's real (unscaled) duration.
    virtual void Advance(float unscaledSeconds) = 0;
    /// The listener's overall gain (AudioListener::volume), linear.
    virtual void SetMasterGain(float gain) = 0;
    /// Number of voices currently active.
    virtual int activeVoices() const = 0;
};

}  // namespace pb
