/*
 * Turns the giant chick's hat into a shootable target whose destruction switches on the coin
 * bonus. Hits go from TakeHit to TakeDamageHat, which wears down a health pool that is not
 * refilled, and at zero Die sets the flag in Money and plays the effects. The object hides itself
 * soon after creation and must be activated from elsewhere to be hit.
 */
#include "enemies/TargetHat.h"

#include <cmath>

#include "enemies/EnemyLookup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

void TargetHat::Fields(Reflect<TargetHat>& r) {
    r.Field("health", &TargetHat::health)
        .Field("alive", &TargetHat::alive)
        .Field("mon", &TargetHat::mon)
        .Field("BigHat", &TargetHat::BigHat)
        .Field("SantaHat", &TargetHat::SantaHat)
        .Field("BigChickHitbox", &TargetHat::BigChickHitbox)
        .Field("bigChick", &TargetHat::bigChick)
        .Field("LightningLight", &TargetHat::LightningLight)
        .Field("santaHatExplo", &TargetHat::santaHatExplo)
        .Field("sourceOnGC", &TargetHat::sourceOnGC)
        .Field("wavesSpawner", &TargetHat::wavesSpawner)
        .Method("TakeDamageHat", &TargetHat::TakeDamageHat)
        .Method("Die", &TargetHat::Die);
}

void TargetHat::Awake() {
    if (!mon) mon = EnemyLookup::FindMoney();
    // Without a round controller both references stay as the scene set them; Die copes with a
    // missing audio source.
    if (WaveSpawner* ws = RoundContext::controller()) {
        if (!sourceOnGC) sourceOnGC = ws->GetComponent<AudioSource>();
        if (!wavesSpawner) wavesSpawner = ws;
    }
    if (!SantaHat) SantaHat = GameObject::FindWithTag(names::tag::kSantaHat);
    StartSequence(HideSoon());
}

void TargetHat::TakeHit(float amount, HitZone, const std::optional<HitPlace>&) {
    TakeDamageHat(amount);
}

void TargetHat::QuickDie(bool) {}

Sequence TargetHat::HideSoon() {
    // Real time, so the box also disappears while the game's time scale is 0.
    co_await WaitRealtime(kHideAfterCreation);
    gameObject()->SetActive(false);
}

void TargetHat::TakeDamageHat(float amount) {
    // Damage adds up across hits: from 50, three hits of 20 leave 30, 10 and -10, and the third
    // one calls Die. A NaN would make health incomparable and the hat indestructible.
    if (!alive || !std::isfinite(amount)) return;
    health -= amount;
    if (health <= 0) {
        alive = false;
        Die();
    }
}

void TargetHat::Die() {
    // Set here as well because Die can be called by name, without TakeDamageHat.
    alive = false;
    if (BigChickHitbox) BigChickHitbox->SetActive(false);
    if (Money* m = mon.get()) {
        m->finalUp = true;
        m->SwitchToCoinHat();
    }
    if (AudioSource* s = sourceOnGC.get(); s && s->isActiveAndEnabled()) s->Play();
    if (LightningLight) LightningLight->SetActive(true);
    if (ParticleSystem* burst = santaHatExplo.get()) burst->Play();
    if (BigHat) BigHat->SetActive(false);
    gameObject()->SetActive(false);
}

}  // namespace pb
