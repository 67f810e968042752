/*
 * Runs the arena's storm as three sequences: a start sequence waits for the opening thunder, then
 * launches a lightning loop and a thunder loop that keep their own time. Both loops are endless,
 * so a restart has to stop them all first. A missing audio source or animator only silences or
 * hides its part; the timing goes on.
 */
#include "boss/BossEnvironmentController.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"

namespace pb {

void BossEnvironmentController::Fields(Reflect<BossEnvironmentController>& r) {
    r.Field("dr", &BossEnvironmentController::dr)
        .Field("EnvironmentAudio", &BossEnvironmentController::EnvironmentAudio)
        .Needed()
        .Field("thunder1", &BossEnvironmentController::thunder1)
        .Needed()
        .Field("thunder2", &BossEnvironmentController::thunder2)
        .Field("dLight", &BossEnvironmentController::dLight)
        .Needed()
        .Triggers({kStartSunTrigger})
        .Field("bgObjImage1", &BossEnvironmentController::bgObjImage1)
        .Field("bgObjImage2", &BossEnvironmentController::bgObjImage2)
        .Field("randLength", &BossEnvironmentController::randLength)
        .Field("randLengthThunder", &BossEnvironmentController::randLengthThunder)
        .Method("BossEnviroManualStart", &BossEnvironmentController::BossEnviroManualStart)
        .Method("Started", &BossEnvironmentController::Started);
}

void BossEnvironmentController::BossEnviroManualStart() {
    // A second start replaces the first storm instead of running two sets of loops.
    StopAllSequences();
    // A flash cut off by the stop never reaches its own switch-off, so the sun would stay lit
    // until the next flash ends.
    if (started_) SetLightning(false);
    started_ = true;
    StartSequence(StartStorm());
}

Sequence BossEnvironmentController::StartStorm() {
    co_await Wait(kFirstThunder);
    Thunder(kFirstThunderPitch, kFirstThunderVolume);
    randLength = kFlashMax;
    StartSequence(LightningLoop());
    StartSequence(ThunderLoop());
}

Sequence BossEnvironmentController::LightningLoop() {
    for (;;) {
        // The gap counts from the end of the last flash, so a 2 s gap after a 0.5 s flash puts the
        // two starts 2.5 s apart.
        co_await Wait(static_cast<float>(Random::Range(kLightningGapMin, kLightningGapMax)));
        randLength = Random::Range(kFlashMin, kFlashMax);
        SetLightning(true);
        co_await Wait(randLength);
        SetLightning(false);
    }
}

Sequence BossEnvironmentController::ThunderLoop() {
    for (;;) {
        co_await Wait(static_cast<float>(Random::Range(kThunderGapMin, kThunderGapMax)));
        Thunder(Random::Range(kThunderPitchMin, kThunderPitchMax), kThunderVolume);
    }
}

// The pitch stays on the source, so each roll sets its own before playing.
void BossEnvironmentController::Thunder(float pitch, float volumeScale) {
    AudioSource* source = EnvironmentAudio.get();
    if (!source) return;
    source->pitch = pitch;
    source->PlayOneShot(thunder1, volumeScale);
}

void BossEnvironmentController::SetLightning(bool on) {
    if (Animator* sun = dLight.get()) sun->SetBool(kLightningBool, on);
}

}  // namespace pb
