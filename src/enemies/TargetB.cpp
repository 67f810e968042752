#include "enemies/TargetB.h"

#include <cmath>

#include "enemies/DeathReward.h"
#include "enemies/EnemyBController.h"
#include "enemies/EnemyLookup.h"
#include "persist/sm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

void TargetB::Fields(Reflect<TargetB>& r) {
    r.Field("health", &TargetB::health)
        .Field("alive", &TargetB::alive)
        .Field("rend", &TargetB::rend)
        .Field("eb", &TargetB::eb)
        .Field("source", &TargetB::source)
        .Field("ching", &TargetB::ching)
        .Field("fadeInTime", &TargetB::fadeInTime)
        .Field("fadeOutTime", &TargetB::fadeOutTime)
        .Field("colorStart", &TargetB::colorStart)
        .Field("colorEnd", &TargetB::colorEnd)
        .Field("dropBase", &TargetB::dropBase)
        .Field("mon", &TargetB::mon)
        .Method("TakeDamageB", &TargetB::TakeDamageB);
}

void TargetB::Start() {
    if (!mon) mon = EnemyLookup::FindMoney();
    if (!eb) eb = GetComponent<EnemyBController>();
    if (!source)
        if (GameObject* canvas = GameObject::FindWithTag(names::tag::kCanvas))
            source = canvas->GetComponent<AudioSource>();
    // Without a "Canvas" source the round controller's plays the bell: the chicken's own would
    // fall silent as it switches off at the kill.
    if (!source)
        if (WaveSpawner* ws = RoundContext::controller()) source = ws->GetComponent<AudioSource>();
}

void TargetB::OnEnable() {
    health = kHealth;
    alive = true;
    Tint(colorStart);
}

void TargetB::Tint(const Color& c) {
    if (Renderer* r = rend.get()) r->color = c;
}

void TargetB::TakeHit(float amount, HitZone, const std::optional<HitPlace>&) {
    TakeDamageB(amount);
}

void TargetB::TakeDamageB(float amount) {
    if (!alive || !std::isfinite(amount)) return;
    health -= amount;
    StartSequence(Pulse());  // one per hit; a fast series overlaps them
    if (health > 0) return;
    alive = false;
    if (AudioSource* s = source.get())
        if (ching) s->PlayOneShot(ching, 1);
    const Entries record = sm::Load();
    DeathReward::ShowCoinBurst(record, transform(), names::pool::kCoinG);
    DeathReward::SetOffBlast(transform());
    Die();
}

void TargetB::Die() {
    if (Money* m = mon.get()) {
        m->ReadyToPumpStarter();
        m->BerrelChickenGot();
    }
    if (EnemyBController* body = eb.get()) body->TurnOffAllLights();
    Money::roundMoney += dropBase;
    gameObject()->SetActive(false);
}

Sequence TargetB::Pulse() {
    for (float t = 0.01f; t < fadeInTime; t += kPulseStep) {
        Tint(Color::Lerp(colorStart, colorEnd, t / fadeInTime));
        co_await NextFrame{};
    }
    for (float t = 0.01f; t < fadeOutTime; t += kPulseStep) {
        Tint(Color::Lerp(colorEnd, colorStart, t / fadeOutTime));
        co_await NextFrame{};
    }
    // The way back stops short of the rest colour (its last step is 91 % of the way): finish it, or
    // the chicken stays pink.
    Tint(colorStart);
}

}  // namespace pb
