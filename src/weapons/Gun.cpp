/*
 * Fires the machine gun while its button is held. Press and release only set a flag and the
 * upgraded muzzle visuals; Update reads the flag, paces the shots and sends each one either to
 * Shoot or, when the heat bar is locked out, to a dry click. Shoot plays the effects, adds heat,
 * casts a ray from the camera and lets HitRouting deal the damage. Fire rate and upgrade state
 * come from the save record, so they must be read again after a purchase. Round events from Awake
 * drive the fire tutorial, which holds back shooting only while the button is up.
 */
#include "weapons/Gun.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "round/ObjectPooler.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunKick.h"
#include "weapons/OverheatBar.h"

namespace pb {

void Gun::Fields(Reflect<Gun>& r) {
    r.Field("freezeDetect", &Gun::freezeDetect)
        .Field("damageHat", &Gun::damageHat)
        .Field("damageBoss", &Gun::damageBoss)
        .Field("damage", &Gun::damage)
        .Field("damageH", &Gun::damageH)
        .Field("damageB", &Gun::damageB)
        .Field("damageE2", &Gun::damageE2)
        .Field("range", &Gun::range)
        .Field("fireRate", &Gun::fireRate)
        .Field("impactForce", &Gun::impactForce)
        .Field("heatValue", &Gun::heatValue)
        .Field("shots", &Gun::shots)
        .Needed()
        .Field("shotsUpgrade", &Gun::shotsUpgrade)
        .Field("click", &Gun::click)
        .Field("shootClip", &Gun::shootClip)
        .Field("upgradeMuzFlash", &Gun::upgradeMuzFlash)
        .Field("GHit", &Gun::GHit)
        .Field("ElectricHit", &Gun::ElectricHit)
        .Field("shotSource", &Gun::shotSource)
        .Needed()
        .Field("source2", &Gun::source2)
        .Field("o", &Gun::o)
        .Needed()
        .Field("ch", &Gun::ch)
        .Needed()
        .Field("cs", &Gun::cs)
        .Field("kick", &Gun::kick)
        .Field("fpsCam", &Gun::fpsCam)
        .Field("muzzleFlash", &Gun::muzzleFlash)
        .Field("muzzleFlash2", &Gun::muzzleFlash2)
        .Field("muzRen", &Gun::muzRen)
        .Field("nextTimeToFire", &Gun::nextTimeToFire)
        .Field("UpgradedWeapon", &Gun::UpgradedWeapon)
        .Field("buttonPressed", &Gun::buttonPressed)
        .Field("fireTutListen", &Gun::fireTutListen)
        .Field("tutFireTimer", &Gun::tutFireTimer)
        .Field("wp", &Gun::wp)
        .Field("inTut", &Gun::inTut)
        .Method("LoadSceneStart", &Gun::LoadSceneStart)
        .Method("OnPointerDownDupe", &Gun::OnPointerDownDupe)
        .Method("OnPointerUpDupe", &Gun::OnPointerUpDupe)
        .Method("CheckUpgrade", &Gun::CheckUpgrade)
        .Method("UpgradesBought", &Gun::UpgradesBought)
        .Method("UpdateFireRate", &Gun::UpdateFireRate)
        .Method("ChangeGunToInfinitMode", &Gun::ChangeGunToInfinitMode)
        .Method("Shoot", &Gun::Shoot);
}

void Gun::Awake() {
    RoundEvents* events = RoundContext::events();
    if (!events) return;
    events->playStarted.Listen(*this, [this](bool fireTutorial) {
        if (fireTutorial) fireTutListen = true;
    });
    // Opening the screen ends the wait for a long press and sets inTut, which makes shots free of
    // heat until the screen closes.
    events->fireTutorialScreen.Listen(*this, [this](bool open) {
        if (open) fireTutListen = false;
        inTut = open;
    });
}

void Gun::Start() {
    if (!fpsCam) fpsCam = GetComponentInParent<Camera>();
    if (!kick) kick = GetComponent<GunKick>();
    if (!fpsCam) Log::Error(gameObject()->Path() + ": Gun has no camera (fpsCam); its shots hit nothing");
    LoadSceneStart();
    // Set bits in freezeDetect are layers the shots ignore, as Shoot inverts the value. The passed
    // layers are added to whatever the scene has set.
    freezeDetect |= HitRouting::kPassedLayers;
}

void Gun::LoadSceneStart() {
    CheckUpgrade();
    UpdateFireRate();
}

void Gun::CheckUpgrade() {
    const Entries e = sm::Load();
    // The two levels count together: 1 + 1 isn't enough, while 2 + 1 or 3 + 0 is. The flag is only
    // ever set here, not cleared.
    if (e.rfLvl + e.ohLvl > 2) UpgradedWeapon = true;
}

void Gun::UpdateFireRate() {
    const float rate = sm::Load().frNew;
    // A NaN, infinite, zero or negative rate can't give a usable interval between shots, so the
    // base rate takes its place.
    if (!std::isfinite(rate) || rate <= 0) {
        char text[96];
        std::snprintf(text, sizeof text, "(frNew %g); using %g", static_cast<double>(rate),
                      static_cast<double>(kBaseFireRate));
        Log::Warning(std::string("Gun: the save record has no machine-gun fire rate ") + text);
        fireRate = kBaseFireRate;
        return;
    }
    fireRate = rate;
}

// Replaces the scene's damage values in place. Damages reads these fields at each hit, so the next
// shot already uses them; damageBoss keeps its value.
void Gun::ChangeGunToInfinitMode() {
    damageHat = 35;
    damage = 30;
    damageH = 30;
    damageB = 15;
    damageE2 = 20;
}

void Gun::FirePress() {
    OnPointerDownDupe();
}

void Gun::FireRelease() {
    OnPointerUpDupe();
}

void Gun::ShowControls(bool on) {
    if (OverheatBar* bar = o.get()) bar->gameObject()->SetActive(on);
}

void Gun::ChangeToInfiniteMode() {
    ChangeGunToInfinitMode();
}

void Gun::OnPointerDownDupe() {
    buttonPressed = true;
    // The flag above is set for every gun, as Update depends on it; the animator and muzzle mesh
    // belong to the upgraded weapon only.
    if (!UpgradedWeapon) return;
    if (Animator* a = upgradeMuzFlash.get()) a->SetBool("UpgradeShotBool", true);
    if (MeshRenderer* m = muzRen.get()) m->SetEnabled(true);
}

void Gun::OnPointerUpDupe() {
    buttonPressed = false;
    if (!UpgradedWeapon) return;
    if (Animator* a = upgradeMuzFlash.get()) a->SetBool("UpgradeShotBool", false);
    if (MeshRenderer* m = muzRen.get()) m->SetEnabled(false);
}

void Gun::OnDisable() {
    // Ends a press in progress; otherwise buttonPressed would still be true when the gun is
    // enabled again and it would fire with no button held.
    if (buttonPressed) OnPointerUpDupe();
}

void Gun::Update() {
    if (fireTutListen) {
        if (!buttonPressed) {
            // Letting go starts the count over, so the tutorial needs one unbroken hold of
            // kTutorialHold seconds. The gun does fire during that hold, because only this branch
            // returns early.
            tutFireTimer = 0;
            return;
        }
        tutFireTimer += Time::deltaTime();
        if (tutFireTimer >= kTutorialHold) {
            RoundEvents* events = RoundContext::events();
            if (events && events->fireTutorialDone.listenerCount() > 0)
                events->fireTutorialDone.Raise();
            else
                Log::Warning(gameObject()->Path() +
                             ": Gun finished the fire tutorial without a round controller");
            // Loads the whole record, changes one entry and saves it back, so the other entries
            // keep their values. This happens even when nobody listened to the event.
            Entries e = sm::Load();
            e.HighFireRateTut = 1;
            sm::Save(e);
            fireTutListen = false;
        }
    }
    if (!buttonPressed) return;
    const float now = Time::time();
    if (now < nextTimeToFire) return;
    // At a rate of 10 the next shot is due 0.1 s from now. Counting from now rather than from the
    // missed due time means a slow frame yields one shot, not a burst. Release doesn't reset the
    // time, so fast tapping can't beat the rate.
    nextTimeToFire = now + 1.0f / (fireRate > 0 ? fireRate : kBaseFireRate);
    const OverheatBar* bar = o.get();
    // The lock-out is tested after the pacing, so dry clicks come at the same rate as shots, and
    // they add no heat.
    if (bar && bar->activeP)
        DryClick();
    else
        Shoot();
}

void Gun::DryClick() {
    shootClip = click;
    if (AudioSource* s = shotSource.get()) {
        s->volume = 1;
        if (shootClip) s->PlayOneShot(shootClip, 1.0f);
    }
}

void Gun::UpgradesBought() {
    // The new rate and upgrade state are read from the save record, so the purchase has to be
    // saved before this call.
    UpdateFireRate();
    if (OverheatBar* bar = o.get()) bar->UpdateOverheatBar();
    CheckUpgrade();
}

HitRouting::Damages Gun::Damages() const {
    HitRouting::Damages d;
    d.body = damage;
    d.head = damageH;
    d.e2Body = damageE2;
    d.heavy = damageB;
    d.hat = damageHat;
    // Boss damage is 2 below the field, and the eye takes the same amount: a damageBoss of 10
    // gives 8 for both.
    d.boss = damageBoss - 2;
    d.bossEye = d.boss;
    return d;
}

void Gun::Shoot() {
    const auto& clips = UpgradedWeapon ? shotsUpgrade : shots;
    // With no clips in the chosen list, shootClip keeps its last value, which may be the dry
    // click.
    if (!clips.empty()) shootClip = clips[Random::Index(static_cast<int>(clips.size()))];
    if (AudioSource* s = shotSource.get()) {
        s->volume = kShotVolume;
        if (shootClip) s->PlayOneShot(shootClip, UpgradedWeapon ? 0.6f : 1.0f);
    }
    if (ParticleSystem* flash = (UpgradedWeapon ? muzzleFlash2 : muzzleFlash).get()) flash->Play();
    if (CameraShaker* shaker = cs.get()) shaker->ShakeIt();
    if (GunKick* recoil = kick.get()) recoil->Kick();
    // Heat is a static member of OverheatBar, so it builds up even if this gun's own bar reference
    // is empty. It is added per shot, whether or not anything is hit.
    if (!inTut) OverheatBar::heat += heatValue;

    const Camera* cam = fpsCam.get();
    if (!cam) return;
    const Transform& view = cam->transform();
    RaycastHit hit;
    // Inverting turns the ignored layers into the layers to hit: with only bit 2 set in
    // freezeDetect, the mask holds every layer but 2.
    const std::uint32_t mask = ~static_cast<std::uint32_t>(freezeDetect);
    if (!Physics::Raycast(view.position(), view.forward(), hit, range, mask)) return;

    PlaceImpact(hit);
    const HitRouting::Result routed = routing_.Apply(hit, Damages(), view.position());
    // Runs once per routed hit, so a surface that takes no damage gets an impact effect but no
    // marker or hit sound.
    for (int i = 0; i < routed.count; ++i) {
        if (Crosshair* marker = ch.get()) marker->HitRedIndicator();
        const AssetRef<AudioClip>& sound =
            routed.sounds[static_cast<std::size_t>(i)] == HitRouting::Sound::Electric ? ElectricHit : GHit;
        if (AudioSource* s = source2.get())
            if (sound) s->PlayOneShot(sound, kHitVolumeScale);
    }
}

void Gun::PlaceImpact(const RaycastHit& hit) {
    ObjectPooler* pool = RoundContext::pool();
    if (!pool) return;
    GameObject* impact = pool->GetPooledBullets();
    if (!impact) return;
    // Turns the effect's up axis along the surface normal so that it faces out of the surface.
    // Placing comes before activation, so a reused object never appears at its former spot.
    impact->transform().SetPositionAndRotation(hit.point,
                                               Quaternion::FromToRotation(Vector3::up, hit.normal));
    impact->SetActive(true);
}

}  // namespace pb
