/*
 * Plays no sound but keeps a position in seconds for each voice. Start stores a voice under a new
 * id, Advance moves it on, and removal from the map is what ending means, so Active is a plain
 * lookup. Calls with the id of an ended voice change nothing and return neutral values.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace pb {

int NullAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                           double offset, bool /*oneShot*/) {
    // Refusing clips of zero length also protects the fmod in Advance, which divides by the
    // length.
    if (!clip || clip->length() <= 0) return 0;
    Voice v;
    v.clip = clip;
    v.settings = settings;
    v.position = std::clamp(offset, 0.0, static_cast<double>(clip->length()));
    if (v.position >= clip->length() && !settings.loop) return 0;
    if (v.position >= clip->length()) v.position = 0;
    // Ids count up from 1, leaving 0 free to mean failure.
    const int id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void NullAudioDevice::Apply(int voice, const VoiceSettings& settings) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void NullAudioDevice::Stop(int voice) {
    voices_.erase(voice);
}

bool NullAudioDevice::Active(int voice) const {
    return voices_.count(voice) != 0;
}

double NullAudioDevice::Position(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioDevice::Seek(int voice, double seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const double length = it->second.clip->length();
    it->second.position = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
    // A voice that does not loop is parked at its end, and the next Advance removes it even while
    // paused.
    if (it->second.position >= length) it->second.position = it->second.settings.loop ? 0.0 : length;
}

void NullAudioDevice::Advance(float unscaledSeconds) {
    const double dt = std::max(0.0f, unscaledSeconds);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip->length();
        if (!v.settings.paused) v.position += dt * std::clamp(v.settings.pitch, 0.0f, 8.0f);
        if (v.position >= length) {
            if (!v.settings.loop) {
                it = voices_.erase(it);
                continue;
            }
            // One long step can cover several rounds: with length 2, position 5 becomes 1.
            v.position = std::fmod(v.position, length);
        }
        ++it;
    }
}

// The pointer refers into the map, so it is valid only until that voice is removed.
const AudioDevice::VoiceSettings* NullAudioDevice::SettingsOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

}  // namespace pb
