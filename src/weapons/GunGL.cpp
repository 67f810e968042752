/*
 * Turns a held fire button into grenades launched at a fixed rate. Update checks the button, the
 * clock and the bonus ammunition, then calls Shoot, which asks the keeper about overheating before
 * it launches or spends anything. StartBonus fills the ammunition and Shoot counts it down; the
 * last grenade releases the button and tells the keeper to end the bonus.
 */
#include "weapons/GunGL.h"

#include <algorithm>

#include "persist/sm.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "round/GameNames.h"
#include "round/ObjectPooler.h"
#include "round/RoundContext.h"

namespace pb {

void GunGL::Fields(Reflect<GunGL>& r) {
    r.Field("buttonPressed", &GunGL::buttonPressed)
        .Field("bonusMode", &GunGL::bonusMode)
        .Field("nextTimeToFire", &GunGL::nextTimeToFire)
        .Field("fireRateSG", &GunGL::fireRateSG)
        .Field("abcc", &GunGL::abcc)
        .Field("shotsGL", &GunGL::shotsGL)
        .Needed()
        .Field("shootClipGL", &GunGL::shootClipGL)
        .Field("shotSourceGL", &GunGL::shotSourceGL)
        .Needed()
        .Field("ammo", &GunGL::ammo)
        .Field("grenadeStartPoint", &GunGL::grenadeStartPoint)
        .Needed()
        .Field("modelAnim", &GunGL::modelAnim)
        .Needed()
        .Triggers({"shot", "off"})
        .Field("uiAmmoLastAnim", &GunGL::uiAmmoLastAnim)
        .Field("ammoUiCount", &GunGL::ammoUiCount)
        .Method("OnPointerDownDupe", &GunGL::OnPointerDownDupe)
        .Method("OnPointerUpDupe", &GunGL::OnPointerUpDupe)
        .Method("StartBonus", &GunGL::StartBonus)
        .Method("Shoot", &GunGL::Shoot)
        .Method("ShowControls", &GunGL::ShowControls);
}

LauncherEvent* GunGL::Keeper() const {
    if (LauncherEvent* k = abcc.get()) return k;
    return LauncherEvent::Live();
}

void GunGL::OnPointerDownDupe() {
    buttonPressed = true;
}

void GunGL::OnPointerUpDupe() {
    buttonPressed = false;
}

void GunGL::ShowControls(bool on) {
    if (!on) buttonPressed = false;
}

void GunGL::OnDisable() {
    buttonPressed = false;
}

void GunGL::StartBonus() {
    if (sm::Load().bonusGL != 1) return;
    bonusMode = true;
    ammo = kBonusAmmo;
    ShowAmmo();
}

void GunGL::Update() {
    // Nothing fires while the game stands still (the bonus launcher's hand-over).
    if (!buttonPressed || Time::timeScale() == 0) return;
    const float now = Time::time();
    if (now < nextTimeToFire) return;
    fireRateSG = kFireRate;
    // Set before the ammunition check and before Shoot tests the heat, so an empty or overheated
    // launcher waits its turn too: at 1.5 a second, a try at 10.0 s makes the next one due at
    // about 10.67 s.
    nextTimeToFire = now + 1.0f / fireRateSG;
    if (bonusMode && ammo <= 0) return;
    Shoot();
}

void GunGL::Shoot() {
    LauncherEvent* keeper = Keeper();
    // Returning here, ahead of the countdown below, means an overheated click costs no bonus
    // grenade.
    if (keeper && keeper->Overheated()) {
        keeper->PlayHandleSound(true);
        return;
    }
    if (Animator* a = modelAnim.get()) a->SetTrigger("shot");
    if (!shotsGL.empty()) {
        shootClipGL = shotsGL[static_cast<std::size_t>(Random::Index(static_cast<int>(shotsGL.size())))];
        if (AudioSource* s = shotSourceGL.get()) {
            s->pitch = 1;
            s->PlayOneShot(shootClipGL, kShotVolumeScale);
        }
    }
    // No free grenade: the sound played and nothing flies (a bonus grenade still counts).
    if (ObjectPooler* pool = RoundContext::pool())
        if (GameObject* gren = pool->GetPooledObject(names::pool::kGren)) {
            const Transform* from = grenadeStartPoint ? &grenadeStartPoint->transform() : &transform();
            // The pose is set before activation, so whatever the grenade runs on being switched on
            // already finds it at its starting point.
            gren->transform().SetPositionAndRotation(from->position(), from->rotation());
            gren->SetActive(true);
        }
    if (!bonusMode) return;
    // With 2 left, this shot leaves 1 and flashes the display; the next leaves 0 and ends the
    // bonus. The floor of 0 covers a direct call with none left, which only Update guards against.
    ammo = std::max(0, ammo - 1);
    ShowAmmo();
    if (ammo == 1)
        if (Animator* a = uiAmmoLastAnim.get()) a->SetTrigger("flash");
    if (ammo == 0) {
        buttonPressed = false;
        if (keeper) keeper->StopBonusGL();
    }
}

void GunGL::ShowAmmo() {
    for (std::size_t i = 0; i < ammoUiCount.size(); ++i)
        if (GameObject* o = ammoUiCount[i].get()) o->SetActive(static_cast<int>(i) < ammo);
}

}  // namespace pb
