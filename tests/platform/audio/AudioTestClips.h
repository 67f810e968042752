#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace pb::test {

/// A sine tone clip of exactly `seconds` at `rate` Hz, amplitude `level`.
inline std::shared_ptr<const AudioClip> ToneClip(const std::string& name, float seconds, int rate = 8000,
                                                 float hz = 440, float level = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = level * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return AudioClip::FromSamples(name, std::move(samples), rate);
}

/// An object with an AudioSource holding `clip` (playOnAwake off, so nothing plays yet).
inline AudioSource* MakeSource(const std::string& name, const std::shared_ptr<const AudioClip>& clip) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip.name = clip ? clip->name() : "";
    source->clip.asset = clip;
    go->SetActive(true);
    return source;
}

}  // namespace pb::test
