// Cost of sound. The goal: 64 playing sources mixed by OpenAL Soft (HRTF off) take at most 1 %
// of one core, i.e. ≤ 10 ms of CPU per second of audio. Mixing is measured through a loopback
// device (rendering on request, no sound card), so the CPU time is that of the rendering loop.
// Also: the engine frame around it, the headless (null device) frame, and synthesising every
// game clip at start-up (goal ≤ ~100 ms in all).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace pb {
namespace {

constexpr int kRate = 44100;
constexpr int kSources = 64;
constexpr int kBlock = 1024;  // frames per render call, about OpenAL Soft's own update size

const char* const kClips[] = {"shot",      "dryClick", "overheat",  "cluck1",  "cluck2",  "exploCharge",
                              "explosion", "whoosh",   "flop",      "freeze",  "shatter", "dead",
                              "coin",      "coinTick", "click",     "success", "refuse",  "jingle",
                              "hit",       "headshot", "music_loop"};

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// An engine with 64 looping sources spread round the listener, half of them 3D, playing the
/// game's clips at assorted pitches, on the device `device`.
struct Scene {
    explicit Scene(std::unique_ptr<AudioDevice> device) {
        Log::SetEcho(false);
        engine.System<AudioSystem>().UseDevice(std::move(device));
        for (int i = 0; i < kSources; ++i) {
            GameObject* go = GameObject::Create("src" + std::to_string(i));
            const float angle = 6.2831853f * static_cast<float>(i) / kSources;
            go->transform().SetPosition(Vector3{8 * std::cos(angle), 0, 8 * std::sin(angle)});
            go->SetActive(false);
            auto* s = go->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->clip.Set(kClips[i % std::size(kClips)]);
            s->loop = true;
            s->pitch = 0.8f + 0.4f * static_cast<float>(i % 7) / 6.0f;
            s->volume = 0.2f;
            s->spatialBlend = (i % 2) ? 1.0f : 0.0f;
            s->output = (i % 3 == 0) ? "Chick" : "SFX";
            go->SetActive(true);
            s->Play();
            sources.push_back(s);
        }
        engine.Step();
    }
    Engine engine;
    std::vector<AudioSource*> sources;
};

std::unique_ptr<OpenAlAudioDevice> Loopback(benchmark::State& state) {
    std::string error;
    auto device = OpenAlAudioDevice::OpenLoopback(kRate, error);
    if (!device)
        state.SkipWithError(error.c_str());
    else if (device->hrtfEnabled())
        state.SkipWithError("HRTF could not be switched off");
    return device;
}

// One iteration = one second of audio from 64 sources, mixed by OpenAL Soft.
void BM_OpenAlMix64Sources(benchmark::State& state) {
    auto device = Loopback(state);
    if (!device) return;
    OpenAlAudioDevice* al = device.get();
    Scene scene(std::move(device));
    if (al->activeVoices() != kSources) {
        state.SkipWithError("not every source got an OpenAL voice");
        return;
    }
    std::vector<float> out(static_cast<std::size_t>(kBlock) * 2);
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        for (int done = 0; done < kRate; done += kBlock)
            al->Render(out.data(), kBlock);
        cpu += ThreadCpuSeconds() - t0;
        benchmark::DoNotOptimize(out.data());
    }
    const double perSecond = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_audio_s"] = perSecond * 1000;
    state.counters["core_percent"] = perSecond * 100;
}
BENCHMARK(BM_OpenAlMix64Sources)->Unit(benchmark::kMillisecond);

// The whole path in the window build: 60 engine frames (the audio system recomputes and applies
// every voice's settings) and the second of audio OpenAL mixes meanwhile.
void BM_OpenAlEngineSecond64Sources(benchmark::State& state) {
    auto device = Loopback(state);
    if (!device) return;
    OpenAlAudioDevice* al = device.get();
    Scene scene(std::move(device));
    std::vector<float> out(static_cast<std::size_t>(kRate / 60 + 1) * 2);
    double cpu = 0;
    int frame = 0;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        for (int f = 0; f < 60; ++f, ++frame) {
            scene.sources[static_cast<std::size_t>(frame % kSources)]->volume = 0.1f + 0.001f * (frame % 100);
            scene.engine.Step();
            al->Render(out.data(), kRate / 60);
        }
        cpu += ThreadCpuSeconds() - t0;
    }
    const double perSecond = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_audio_s"] = perSecond * 1000;
    state.counters["core_percent"] = perSecond * 100;
}
BENCHMARK(BM_OpenAlEngineSecond64Sources)->Unit(benchmark::kMillisecond);

// Headless: one engine frame's audio work for 64 sources on the null device.
void BM_NullDeviceFrame64Sources(benchmark::State& state) {
    Scene scene(std::make_unique<NullAudioDevice>());
    for (auto _ : state)
        scene.engine.Step();
}
BENCHMARK(BM_NullDeviceFrame64Sources)->Unit(benchmark::kMicrosecond);

// Start-up: synthesising every clip of the game from its recipe (files already read).
void BM_SynthesiseGameClips(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> recipes;
    for (const char* name : kClips) {
        std::ifstream in(AssetPaths::File(std::string("audio/") + name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        recipes.emplace_back(name, text.str());
    }
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& [name, text] : recipes) {
            std::string error;
            auto clip = AudioClip::FromRecipe(name, "audio/" + name + ".json", text, error);
            if (!clip) {
                state.SkipWithError(error.c_str());
                return;
            }
            seconds += clip->length();
        }
    }
    state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseGameClips)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
