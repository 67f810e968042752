#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/video/VideoClip.h"

namespace pb {

/// Plays a VideoClip (the intro and other scripted sequences) on the objects it names. Steps are
/// applied in the player's Update, in start order; a long frame applies every step it passes, so
/// the end state never depends on the frame rate. Runs in scaled game time, or in real time
/// when `useUnscaledTime` is on. While the player is disabled or its object inactive, playback
/// pauses and continues from there when it is on again.
class VideoPlayer : public Behaviour {
  public:
    /// The video to play. Changing it while playing takes effect at the next Play().
    AssetRef<VideoClip> clip;
    /// Starts playing the first time the player is enabled (with a clip set).
    bool playOnAwake = true;
    /// Starts over at the end instead of stopping.
    bool isLooping = false;
    /// Real time instead of scaled game time (keeps playing at time scale 0).
    bool useUnscaledTime = false;
    /// A method called by name on this object at each end (see ObjectMessage); "" for none.
    std::string endEvent;
    /// Called at each end of the video (after endEvent): when it stops, or each time it loops.
    /// isPlaying() is already false when a non-looping video ends, so the callback may Play again.
    std::function<void(VideoPlayer&)> loopPointReached;

    /// Starts from the beginning, or resumes after Pause. Steps at time 0 apply at once. Without
    /// a clip this logs a warning and does nothing.
    void Play();
    /// Stops advancing; Play resumes from here.
    void Pause();
    /// Stops and rewinds to 0 (targets keep what the video last set).
    void Stop();

    bool isPlaying() const { return playing_; }
    /// Seconds since the start of the current play-through (length() once finished).
    double time() const { return time_; }
    /// The clip's length in seconds; 0 without a clip.
    float length() const { return clip ? clip->length() : 0.0f; }

    /// Advances playback by `seconds` as a frame would (Update calls it with the frame time).
    void Advance(double seconds);

    /// Reflected fields (clip, playOnAwake, isLooping, useUnscaledTime, endEvent) and Play/Pause/Stop.
    static void Fields(Reflect<VideoPlayer>& r);

    /// Plays on the first enable when playOnAwake is on and a clip is set.
    void OnEnable() override;
    /// Advances by the frame time of the chosen clock while playing.
    void Update() override;

  private:
    struct StepState {
        bool started = false;
        bool done = false;
        int lastFrame = -1;
        Ref<GameObject> object;
        Vector3 fromPosition;
        Quaternion fromRotation;
        Color fromColor;
    };

    void Rewind();
    void ApplyUpTo(double t);
    void ApplyStep(const VideoClip::Step& step, StepState& state, double t);
    GameObject* Resolve(const std::string& path) const;
    void ReachedEnd();
    void WarnOnce(const std::string& message);

    std::shared_ptr<const VideoClip> playingClip_;
    std::vector<StepState> states_;
    double time_ = 0;
    bool playing_ = false;
    bool autoPlayed_ = false;
    std::set<std::string> warned_;
};

}  // namespace pb
