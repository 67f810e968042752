/*
 * Shows the crosshair that fits the weapon in use and flashes the hit markers. Enabling the object
 * reads the active weapon from the save record and hands its number to the sprite choice, which
 * also passes it on to both markers' scripts. Hits take a separate path: an indicator call starts
 * a coroutine that switches its marker object on, waits and switches it off, and the blue one
 * plays a freeze sound first.
 */
#include "weapons/Crosshair.h"

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "weapons/HitHairScript.h"
#include "weapons/WeaponNumber.h"

namespace pb {

void Crosshair::Fields(Reflect<Crosshair>& r) {
    r.Field("Hithair", &Crosshair::Hithair)
        .Field("HithairBlue", &Crosshair::HithairBlue)
        .Field("Cross", &Crosshair::Cross)
        .Field("crossShadow", &Crosshair::crossShadow)
        .Field("MGCrosshair", &Crosshair::MGCrosshair)
        .Field("SNCrosshair", &Crosshair::SNCrosshair)
        .Field("scopedCrosshair", &Crosshair::scopedCrosshair)
        .Field("SGCrosshair", &Crosshair::SGCrosshair)
        .Field("GLCrosshair", &Crosshair::GLCrosshair)
        .Field("audSourceFreezeHit", &Crosshair::audSourceFreezeHit)
        .Field("freezeHit", &Crosshair::freezeHit)
        .Field("freezeHitArray", &Crosshair::freezeHitArray)
        .Method("SetCrosshair", &Crosshair::SetCrosshair)
        .Method("SetCrosshairFor", &Crosshair::SetCrosshairFor)
        .Method("HitRedIndicator", &Crosshair::HitRedIndicator)
        .Method("HitBlueIndicator", &Crosshair::HitBlueIndicator)
        .Method("IceFreezeHitSound", &Crosshair::IceFreezeHitSound);
}

void Crosshair::OnEnable() {
    SetCrosshair();
}

void Crosshair::SetCrosshair() {
    SetCrosshairFor(sm::Load().WeaponActive);
}

void Crosshair::SetCrosshairFor(int weapon) {
    if (Image* cross = Cross.get()) {
        switch (weapon) {
            case kMachineGun:
                cross->sprite = MGCrosshair;
                break;
            case kSniperRifle:
                cross->sprite = SNCrosshair;
                break;
            case kShotgun:
                cross->sprite = SGCrosshair;
                cross->transform().SetLocalScale(Vector3{kShotgunScale, kShotgunScale, kShotgunScale});
                break;
            case kGrenadeLauncher:
                cross->sprite = GLCrosshair;
                break;
            default:
                Log::Warning("Crosshair: no crosshair for weapon " + std::to_string(weapon) +
                             " (WeaponActive is 0..3); the crosshair stays as it is");
                break;
        }
        // Runs after the switch so that the shadow gets the sprite and scale just chosen; with an
        // unknown weapon number it copies whatever the crosshair already shows.
        if (Image* shadow = crossShadow.get()) {
            shadow->sprite = cross->sprite;
            shadow->transform().SetLocalScale(cross->transform().localScale());
        }
    }
    // Both markers are told even when the crosshair image is missing or the number is unknown; a
    // null marker or one without a HitHairScript is skipped.
    for (GameObject* marker : {Hithair.get(), HithairBlue.get()})
        if (marker)
            if (auto* hair = marker->GetComponent<HitHairScript>()) hair->CheckHitHairFor(weapon);
}

void Crosshair::HitRedIndicator() {
    StartSequence(ShowMarker(Hithair));
}

void Crosshair::HitBlueIndicator() {
    IceFreezeHitSound();
    StartSequence(ShowMarker(HithairBlue));
}

void Crosshair::IceFreezeHitSound() {
    // The random pick needs at least one clip to index, so an empty list leaves here and freezeHit
    // keeps its former value.
    if (freezeHitArray.empty()) return;
    freezeHit = freezeHitArray[Random::Index(static_cast<int>(freezeHitArray.size()))];
    if (AudioSource* source = audSourceFreezeHit.get())
        if (freezeHit) source->PlayOneShot(freezeHit, 1.0f);
}

// The reference is taken by value so that the coroutine's own frame holds it across the wait.
Sequence Crosshair::ShowMarker(Ref<GameObject> marker) {
    if (!marker) co_return;
    marker->SetActive(true);
    co_await Wait(kMarkerSeconds);
    // Tested again because the marker object may have been destroyed during the wait.
    if (marker) marker->SetActive(false);
}

}  // namespace pb
