/*
 * Lets a game object play sounds by passing its requests to the AudioSystem, while the source
 * keeps a voice id, a pause flag and a pending start time. The main clip is tracked through
 * voice_; one-shots are started without keeping their ids. Pausing concerns the whole source: the
 * flag is changed first, then RefreshVoices is called with the source. The audio system may be
 * absent, so each use of it follows a null check.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace pb {

namespace {

AudioSystem* Audio() {
    Engine* e = Engine::Current();
    return e ? &e->System<AudioSystem>() : nullptr;
}

}  // namespace

// The strings are the names that scene files and the console use, so renaming one breaks existing
// scenes. One-shots are offered through PlayClip, which takes an asset name.
void AudioSource::Fields(Reflect<AudioSource>& r) {
    r.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("output", &AudioSource::output)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayClip", &AudioSource::PlayClip)
        .Method("SetTime", &AudioSource::SetTime);
}

// One flag covers all messages, so after the first warning a different problem on the same source
// is not logged either.
void AudioSource::WarnOnce(const std::string& what) const {
    if (warned_) return;
    warned_ = true;
    Log::Warning("AudioSource on \"" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                 "\": " + what);
}

bool AudioSource::Audible() const {
    // An enabled source on an active object plays even before its own switch-on has run: a sibling
    // earlier on the same object may play it from its OnEnable while the object comes on.
    const GameObject* go = gameObject();
    return enabled() && go && go->activeInHierarchy();
}

void AudioSource::Play() {
    if (!Audible()) {
        WarnOnce("cannot play while disabled or inactive");
        return;
    }
    AudioSystem* audio = Audio();
    if (!audio) return;
    // This and the end of the pause come before the clip test, so they happen even when there is
    // nothing new to start.
    audio->StopVoices(*this, false);
    const bool wasPaused = paused_;
    paused_ = false;
    if (wasPaused) audio->RefreshVoices(*this);
    if (!clip) {
        WarnOnce(clip.name.empty() ? "Play() without a clip"
                                   : "Play(): clip \"" + clip.name + "\" is not loaded");
        return;
    }
    voice_ = audio->StartVoice(*this, clip.asset, pendingTime_, false, 1);
    playing_ = voice_ ? clip.asset : nullptr;
    // Used up by this start, so the next Play begins at 0 unless SetTime is called again while
    // idle.
    pendingTime_ = 0;
}

void AudioSource::Stop() {
    paused_ = false;
    pendingTime_ = 0;
    if (AudioSystem* audio = Engine::CurrentSystem<AudioSystem>()) audio->StopVoices(*this, true);
    voice_ = 0;
    playing_.reset();
}

// The flag holds even when nothing plays, until Play, UnPause or Stop clears it; PlayOneShot does
// not.
void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (AudioSystem* audio = Engine::CurrentSystem<AudioSystem>()) audio->RefreshVoices(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* audio = Engine::CurrentSystem<AudioSystem>()) audio->RefreshVoices(*this);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        WarnOnce(oneShot.name.empty() ? "PlayOneShot() without a clip"
                                      : "PlayOneShot(): clip \"" + oneShot.name + "\" is not loaded");
        return;
    }
    PlayOneShot(oneShot.asset, volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!Audible()) {
        WarnOnce("cannot play a one-shot while disabled or inactive");
        return;
    }
    // The voice id is dropped here. A NaN or infinite scale becomes 0, and a negative one is
    // raised to 0.
    if (AudioSystem* audio = Audio())
        audio->StartVoice(*this, oneShot, 0, true,
                          std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f);
}

void AudioSource::PlayClip(std::string name, float volumeScale) {
    std::string error;
    auto loaded = Assets::Get<AudioClip>(name, &error);
    if (!loaded) {
        // Logged on each failed call, not through WarnOnce.
        Log::Error("AudioSource on \"" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                   "\": PlayClip: " + error);
        return;
    }
    PlayOneShot(loaded, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    AudioSystem* audio = Engine::CurrentSystem<AudioSystem>();
    if (!audio) return false;
    // A nonzero voice_ does not prove that the clip still runs, so the device is asked as well.
    return (voice_ && audio->device().Active(voice_)) || audio->HasOneShots(*this);
}

float AudioSource::time() const {
    AudioSystem* audio = Engine::CurrentSystem<AudioSystem>();
    if (voice_ && audio && audio->device().Active(voice_))
        return static_cast<float>(audio->device().Position(voice_));
    return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    // Needed because std::clamp would let a NaN through.
    if (!std::isfinite(seconds)) seconds = 0;
    AudioSystem* audio = Engine::CurrentSystem<AudioSystem>();
    if (voice_ && audio && audio->device().Active(voice_)) {
        audio->device().Seek(voice_, seconds);
        return;
    }
    // With a 3 s clip, 5 is stored as 3. Without a clip the length is 0, so the stored position is
    // 0.
    const float length = clip ? clip->length() : 0.0f;
    pendingTime_ = std::clamp(seconds, 0.0f, length);
}

float AudioSource::effectiveGain() const {
    AudioSystem* audio = Audio();
    return audio ? audio->GainOf(*this) : 0.0f;
}

void AudioSource::OnEnable() {
    // Testing `clip` first avoids Play's warning on sources used only for one-shots.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Also clears a pause and any pending time, so a source that is enabled again starts afresh.
    Stop();
}

}  // namespace pb
