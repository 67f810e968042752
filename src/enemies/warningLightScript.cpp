/*
 * Each lamp runs as its own timed sequence, and the two never wait for each other. ShowLight1 and
 * ShowLight2 both go through Show, which ends the lamp's previous sequence before it starts a new
 * one or puts the lamp out, so at most one sequence drives a lamp. LampSequence holds the timing
 * and the alarm, while SetLamp switches the light object and the glow of the glass together.
 */
#include "enemies/warningLightScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
constexpr const char* kEmission = "_EMISSION";
}  // namespace

void warningLightScript::Fields(Reflect<warningLightScript>& r) {
    r.Field("aud1", &warningLightScript::aud1)
        .Needed()
        .Field("aud2", &warningLightScript::aud2)
        .Needed()
        .Field("lightObj1", &warningLightScript::lightObj1)
        .Needed()
        .Field("lightObj2", &warningLightScript::lightObj2)
        .Needed()
        .Field("mat1", &warningLightScript::mat1)
        .Needed()
        .Field("mat2", &warningLightScript::mat2)
        .Needed()
        .Field("ws", &warningLightScript::ws)
        .Method("ShowLight1", &warningLightScript::ShowLight1)
        .Method("ShowLight2", &warningLightScript::ShowLight2)
        .Method("IsLit", &warningLightScript::IsLit);
}

void warningLightScript::Start() {
    if (!ws) ws = RoundContext::controller();
    if (WaveSpawner* w = ws.get()) w->warnLights = this;
    for (MeshRenderer* m : {mat1.get(), mat2.get()})
        if (m) m->material().DisableKeyword(kEmission);
}

void warningLightScript::ShowLight1(bool onOff, bool fastMode) {
    Show(1, onOff, fastMode);
}

void warningLightScript::ShowLight2(bool onOff, bool fastMode) {
    Show(2, onOff, fastMode);
}

void warningLightScript::Show(int lamp, bool onOff, bool fastMode) {
    SequenceHandle& running = running_[lamp - 1];
    // The old sequence has to end first; left running, it would light the lamp again at its next
    // step. The lamp number must be 1 or 2, as it picks the slot in running_.
    StopSequence(running);
    running = {};
    if (onOff) {
        running = StartSequence(LampSequence(lamp, fastMode));
        return;
    }
    // Put out: the alarm of an unfinished sequence ends with it.
    if (AudioSource* a = (lamp == 1 ? aud1 : aud2).get()) a->Stop();
    SetLamp(lamp, false);
}

void warningLightScript::SetLamp(int lamp, bool lit) {
    if (GameObject* g = (lamp == 1 ? lightObj1 : lightObj2).get()) g->SetActive(lit);
    if (MeshRenderer* m = (lamp == 1 ? mat1 : mat2).get()) {
        if (lit)
            m->material().EnableKeyword(kEmission);
        else
            m->material().DisableKeyword(kEmission);
    }
}

bool warningLightScript::IsLit(int lamp) {
    // A number other than 1 or 2 gives null and so reads as not lit.
    const GameObject* g = lamp == 1 ? lightObj1.get() : lamp == 2 ? lightObj2.get() : nullptr;
    return g && g->activeSelf();
}

Sequence warningLightScript::LampSequence(int lamp, bool fastMode) {
    co_await Wait(fastMode ? Random::Range(kFastDelayMin, kFastDelayMax) : kNormalDelay);
    if (AudioSource* a = (lamp == 1 ? aud1 : aud2).get(); a && a->isActiveAndEnabled()) a->Play();
    // The right lamp stays dark a moment after its alarm starts.
    if (lamp == 2) co_await Wait(kBlink);
    SetLamp(lamp, true);
    co_await Wait(kBlink);
    // Ten passes of 0.4 s and a last one of 0.2 + 0.8 s make 5 s. Every pass ends lit, so after
    // the loop only the alarm stops and the lamp stays on.
    for (int i = 1; i <= kFlashes; ++i) {
        SetLamp(lamp, false);
        co_await Wait(kBlink);
        SetLamp(lamp, true);
        co_await Wait(i == kFlashes ? kLastHold : kBlink);
    }
    if (AudioSource* a = (lamp == 1 ? aud1 : aud2).get()) a->Stop();
}

}  // namespace pb
