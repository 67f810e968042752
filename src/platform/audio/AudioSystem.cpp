/*
 * Keeps the list of playing voices in step with the output device. StartVoice has the device start
 * a clip and records the returned id; Run then refreshes the settings each frame, advances the
 * device and drops the voices that ended. GainOf and SettingsFor measure against the stored ear
 * pose, so UpdateListenerPose runs before them when a voice starts and on each frame. When a main
 * voice ends, the source's own voice_ and playing_ are cleared here too.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace pb {

namespace {

std::unique_ptr<AudioDevice> ChooseDevice() {
    const Engine* engine = Engine::Current();
    // With no engine running, the choice is made as for a headless run.
    const bool headless = engine ? engine->options().headless : true;
    const char* env = std::getenv("PB_AUDIO");
    const std::string wanted = env ? env : "";
    if (wanted == "null") return std::make_unique<NullAudioDevice>();
    // An empty PB_AUDIO counts as unset. Any other value than "null" goes on to try OpenAL, even
    // in a headless run.
    if (wanted.empty() && headless) return std::make_unique<NullAudioDevice>();
    if (!wanted.empty() && wanted != "openal")
        Log::Warning("audio: PB_AUDIO=\"" + wanted + "\" is not \"null\" or \"openal\"; using OpenAL");
    std::string error;
    if (auto device = OpenAlAudioDevice::Open(error)) {
        Log::Info("audio: " + device->name() +
                  (device->hrtfEnabled() ? " (HRTF could not be switched off)" : ""));
        return device;
    }
    Log::Warning("audio: " + error + "; playing silently (null device)");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace

AudioSystem::AudioSystem() : device_(ChooseDevice()), mixer_(AudioMixer::LoadDefault()) {
    AudioClip::DeferSynthesis(device_->isNull());
}

AudioSystem::~AudioSystem() {
    for (Voice& v : voices_)
        device_->Stop(v.id);
    voices_.clear();
    // Both are static and outlive this object, so without the reset they would carry over to the
    // next AudioSystem.
    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    // Voice ids belong to the device that issued them. The old device must stop them, and the
    // sources must forget them, before it is replaced.
    for (Voice& v : voices_) {
        device_->Stop(v.id);
        if (AudioSource* s = v.source.get()) {
            s->voice_ = 0;
            s->playing_.reset();
        }
    }
    voices_.clear();
    device_ = std::move(device);
    AudioClip::DeferSynthesis(device_->isNull());
}

float AudioSystem::GainOf(const AudioSource& source) const {
    if (source.mute) return 0.0f;
    // The group is looked up again only when the output name changes, so the search by name is not
    // repeated for each voice and frame.
    if (source.resolvedOutput_ != source.output) {
        source.resolvedOutput_ = source.output;
        source.groupIndex_ = source.output.empty() ? 0 : mixer_.FindGroup(source.output);
        if (source.groupIndex_ < 0) {
            source.WarnOnce("no mixer group \"" + source.output + "\"; playing through the root group");
            source.groupIndex_ = 0;
        }
    }
    // A volume that is not finite counts as silence, which keeps NaN from reaching the device.
    float gain = std::clamp(std::isfinite(source.volume) ? source.volume : 0.0f, 0.0f, 1.0f) *
                 mixer_.ChainGain(source.groupIndex_);
    const float blend =
        std::clamp(std::isfinite(source.spatialBlend) ? source.spatialBlend : 0.0f, 0.0f, 1.0f);
    if (blend > 0 && source.gameObject()) {
        // The lower bound of 0.01 keeps the division by d below away from zero, and maxD is raised
        // to minD if needed because clamp requires ordered limits.
        const float minD = std::max(0.01f, source.minDistance);
        const float maxD = std::max(minD, source.maxDistance);
        const float d =
            std::clamp(Vector3::Distance(source.transform().position(), earPosition_), minD, maxD);
        // Inverse-distance falloff mixed in by blend. With minD 1 and d 4, blend 1 gives 0.25 and
        // blend 0.5 gives 0.625. Beyond maxD the gain stays at its value there and does not drop
        // to zero.
        gain *= 1.0f + blend * (minD / d - 1.0f);
    }
    return gain;
}

AudioDevice::VoiceSettings AudioSystem::SettingsFor(const AudioSource& source, const Voice& voice) const {
    AudioDevice::VoiceSettings s;
    s.gain = GainOf(source) * voice.volumeScale;
    s.pitch = std::clamp(std::isfinite(source.pitch) ? source.pitch : 1.0f, 0.0f, 8.0f);
    // One-shots ignore the source's loop flag; otherwise they would not end by themselves.
    s.loop = !voice.oneShot && source.loop;
    s.paused = source.paused_ || (AudioListener::pause && !source.ignoreListenerPause);
    const float blend =
        std::clamp(std::isfinite(source.spatialBlend) ? source.spatialBlend : 0.0f, 0.0f, 1.0f);
    if (blend > 0 && source.gameObject()) {
        const Vector3 offset = source.transform().position() - earPosition_;
        const float d = offset.magnitude();
        // At the ears themselves there is no direction to normalise, so the default one is kept.
        if (d > 1e-4f) {
            const Vector3 dir = offset / d;
            // Turns the world direction into the listener's axes: x right, y up, z forward. Blend
            // shortens the vector, so at 0.5 its length is about half.
            s.direction = Vector3{Vector3::Dot(dir, earRight_), Vector3::Dot(dir, earUp_),
                                  Vector3::Dot(dir, earForward_)} *
                          blend;
        }
    }
    return s;
}

void AudioSystem::UpdateListenerPose() {
    AudioListener* ears = listener_.get();
    if (ears && ears->gameObject()) {
        const Transform& t = ears->transform();
        earPosition_ = t.position();
        earRight_ = t.right();
        earUp_ = t.up();
        earForward_ = t.forward();
    } else {
        earPosition_ = Vector3{};
        earRight_ = Vector3{1, 0, 0};
        earUp_ = Vector3{0, 1, 0};
        earForward_ = Vector3{0, 0, 1};
    }
}

int AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float offset,
                            bool oneShot, float volumeScale) {
    if (!clip) return 0;
    // Sounds can start between two runs, when the stored pose may be out of date.
    UpdateListenerPose();
    Voice v;
    v.source = Ref<AudioSource>(&source);
    v.clip = clip;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.id = device_->Start(clip, SettingsFor(source, v), offset, oneShot);
    if (!v.id) {
        // A clip without samples also fails to start, but that is not a lack of voices and must
        // not use up the single warning.
        if (!warnedFull_ && clip->sampleCount() > 0) {
            warnedFull_ = true;
            Log::Warning("audio: no free voice for \"" + clip->name() + "\"; it is skipped (said once)");
        }
        return 0;
    }
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::StopVoices(AudioSource& source, bool oneShots) {
    std::erase_if(voices_, [&](const Voice& v) {
        // The main voice is ended in either case; one-shots survive unless oneShots is set.
        if (v.source.id() != source.id() || (v.oneShot && !oneShots)) return false;
        device_->Stop(v.id);
        return true;
    });
    source.voice_ = 0;
    source.playing_.reset();
}

void AudioSystem::RefreshVoices(AudioSource& source) {
    for (const Voice& v : voices_)
        if (v.source.id() == source.id()) device_->Apply(v.id, SettingsFor(source, v));
}

bool AudioSystem::HasOneShots(const AudioSource& source) const {
    // Ended voices stay in the list until the next Run, so the device has to be asked as well.
    for (const Voice& v : voices_)
        if (v.oneShot && v.source.id() == source.id() && device_->Active(v.id)) return true;
    return false;
}

void AudioSystem::SetListener(AudioListener* listener) {
    listener_ = Ref<AudioListener>(listener);
}

void AudioSystem::ClearListener(AudioListener* listener) {
    // The check keeps a listener that goes away from removing another that has since taken its
    // place.
    if (listener_.get() == listener) listener_.reset();
}

void AudioSystem::Run(SystemPhase phase, float /*dt*/) {
    if (phase != SystemPhase::PostLate) return;
    UpdateListenerPose();
    device_->SetMasterGain(
        std::clamp(std::isfinite(AudioListener::volume) ? AudioListener::volume : 1.0f, 0.0f, 1.0f));
    // Settings are applied before the device advances, so a pause or pitch change made this frame
    // already counts for this frame's time. Finished voices are removed after that.
    for (const Voice& v : voices_) {
        if (AudioSource* s = v.source.get())
            device_->Apply(v.id, SettingsFor(*s, v));
        else
            device_->Stop(v.id);  // its source is gone
    }
    device_->Advance(Time::unscaledDeltaTime());
    std::erase_if(voices_, [&](const Voice& v) {
        if (device_->Active(v.id)) return false;
        AudioSource* s = v.source.get();
        // The source may have started another main clip in the meantime. Comparing ids keeps the
        // end of the old voice from clearing the new one.
        if (s && !v.oneShot && s->voice_ == v.id) {
            s->voice_ = 0;
            s->playing_.reset();
        }
        return true;
    });
}

std::vector<std::string> AudioSystem::PlayingClips() const {
    std::vector<std::string> out;
    for (const Voice& v : voices_) {
        const AudioSource* s = v.source.get();
        if (!s || !device_->Active(v.id)) continue;
        // The same pause rule as in SettingsFor; the two must stay alike.
        if (s->paused_ || (AudioListener::pause && !s->ignoreListenerPause)) continue;
        out.push_back(v.clip->name());
    }
    return out;
}

bool AudioSystem::IsPlaying(const std::string& clipName) const {
    const auto playing = PlayingClips();
    return std::find(playing.begin(), playing.end(), clipName) != playing.end();
}

}  // namespace pb
