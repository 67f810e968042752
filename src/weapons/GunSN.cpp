/*
 * While the fire button is held, Update paces the shots and Shoot turns each one into sound,
 * flash, recoil and a single ray with its impact and damage. Start fills in an empty camera or
 * recoil link and reads the save record; UpgradesBought reads the record again. The record
 * supplies only the fire rate and the upgraded look, while the damage figures come from the
 * object's own fields. Crosshair work goes through Cross, which finds the player's crosshair when
 * none is linked.
 */
#include "weapons/GunSN.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunKick.h"
#include "weapons/OverheatBar.h"
#include "weapons/SlowMoScript.h"

namespace pb {

namespace {
/// How far the bullet hole stands off the struck surface, metres.
constexpr float kHoleLift = 0.01f;

/// Makes a copy of `effect` at `position` turned by `rotation`, starts its particles and removes it
/// after `seconds` of game time.
void PlaceEffect(const AssetRef<Template>& effect, const Vector3& position, const Quaternion& rotation,
                 float seconds) {
    // An unset template means no effect, so a rifle without an impact or hole graphic still fires.
    if (!effect) return;
    GameObject* made = SceneLoader::Instantiate(*effect.get(), position, rotation);
    if (!made) return;
    for (ParticleSystem* p : made->GetComponentsInChildren<ParticleSystem>())
        p->Play();
    // The removal is scheduled here, so callers keep no handle on the copy.
    if (Engine* e = Engine::Current()) e->Destroy(made, seconds);
}
}  // namespace

// The quoted names are the keys by which fields and methods are found, so renaming one breaks
// whatever refers to the old name. Needed() takes no argument and marks the field entered just
// before it, here shotsSN and shotSourceSN, so a new entry must not slip in between.
void GunSN::Fields(Reflect<GunSN>& r) {
    r.Field("freezeDetect", &GunSN::freezeDetect)
        .Field("damageBoss", &GunSN::damageBoss)
        .Field("damageHat", &GunSN::damageHat)
        .Field("damageSN", &GunSN::damageSN)
        .Field("damageHSN", &GunSN::damageHSN)
        .Field("damageBSN", &GunSN::damageBSN)
        .Field("damageE2SN", &GunSN::damageE2SN)
        .Field("rangeSN", &GunSN::rangeSN)
        .Field("fireRateSN", &GunSN::fireRateSN)
        .Field("heatValue", &GunSN::heatValue)
        .Field("shotsSN", &GunSN::shotsSN)
        .Needed()
        .Field("shotsUpgradeSN", &GunSN::shotsUpgradeSN)
        .Field("shootClipSN", &GunSN::shootClipSN)
        .Field("GHit", &GunSN::GHit)
        .Field("click", &GunSN::click)
        .Field("shotSourceSN", &GunSN::shotSourceSN)
        .Needed()
        .Field("source2SN", &GunSN::source2SN)
        .Field("ch", &GunSN::ch)
        .Field("cs", &GunSN::cs)
        .Field("kick", &GunSN::kick)
        .Field("fpsCam", &GunSN::fpsCam)
        .Field("muzzleFlash", &GunSN::muzzleFlash)
        .Field("muzzleFlash2", &GunSN::muzzleFlash2)
        .Field("upgradeMuzFlash", &GunSN::upgradeMuzFlash)
        .Field("o", &GunSN::o)
        .Field("muzRen", &GunSN::muzRen)
        .Field("impactEffect", &GunSN::impactEffect)
        .Field("impactEffect2", &GunSN::impactEffect2)
        .Field("bulletHoleGraphic", &GunSN::bulletHoleGraphic)
        .Field("nextTimeToFire", &GunSN::nextTimeToFire)
        .Field("UpgradedWeaponSN", &GunSN::UpgradedWeaponSN)
        .Field("buttonPressedSN", &GunSN::buttonPressedSN)
        .Field("doubleRate", &GunSN::doubleRate)
        .Field("originalRate", &GunSN::originalRate)
        .Field("controls", &GunSN::controls)
        .Field("scopeSurround", &GunSN::scopeSurround)
        .Method("LoadSceneStart", &GunSN::LoadSceneStart)
        .Method("UpdateFireRateSN", &GunSN::UpdateFireRateSN)
        .Method("CheckUpgradeSN", &GunSN::CheckUpgradeSN)
        .Method("UpgradesBought", &GunSN::UpgradesBought)
        .Method("PressSN", &GunSN::PressSN)
        .Method("ReleaseSN", &GunSN::ReleaseSN)
        .Method("ShowControls", &GunSN::ShowControls)
        .Method("ShowScopedCrosshair", &GunSN::ShowScopedCrosshair)
        .Method("Shoot", &GunSN::Shoot);
}

void GunSN::Start() {
    if (!fpsCam) fpsCam = GetComponentInParent<Camera>();
    if (!kick) kick = GetComponent<GunKick>();
    // A missing camera is only logged: the rifle still plays its sound and flash, and Shoot
    // returns before the ray.
    if (!fpsCam) Log::Error(gameObject()->Path() + ": GunSN has no camera (fpsCam); its shots hit nothing");
    LoadSceneStart();
    // OR-ing keeps the layers already set on the object.
    freezeDetect |= HitRouting::kPassedLayers;
}

void GunSN::LoadSceneStart() {
    CheckUpgradeSN();
    UpdateFireRateSN();
}

// The finite check is needed because std::max would hand a NaN in `saved` straight back, and an
// infinite rate would leave no pause between shots. A saved 2.0 gives 2.0 and a double rate of
// 4.0. The current rate is overwritten too, so a value eased by the zoom is lost until the zoom
// sets it again.
void GunSN::UpdateFireRateSN() {
    const float saved = sm::Load().frsnNew;
    // The round start raises a lower rate to the minimum; a record read before it fires at that.
    const float rate = std::isfinite(saved) ? std::max(saved, kBaseFireRate) : kBaseFireRate;
    fireRateSN = rate;
    originalRate = rate;
    doubleRate = 2 * rate;
}

void GunSN::CheckUpgradeSN() {
    const Entries e = sm::Load();
    // Levels 1 and 0 keep the plain look; 1 and 1, or 2 and 0, switch to the upgraded one.
    if (e.chLvl + e.rfsnLvl > 1) UpgradedWeaponSN = true;
}

void GunSN::UpgradesBought() {
    UpdateFireRateSN();
    // The meter sits in the rifle's controls, hidden while another weapon is in hand: the player
    // links it.
    const Player* p = RoundContext::player();
    if (auto* meter = p ? dynamic_cast<SlowMoScript*>(p->smm.get()) : nullptr) meter->UpdateChargeBar();
    CheckUpgradeSN();
}

void GunSN::PressSN() {
    buttonPressedSN = true;
}

void GunSN::ReleaseSN() {
    buttonPressedSN = false;
}

void GunSN::FirePress() {
    PressSN();
}

void GunSN::FireRelease() {
    ReleaseSN();
}

// `nextTimeToFire` is left alone, so switching the rifle off and on does not shorten the pause
// after a shot.
void GunSN::OnDisable() {
    buttonPressedSN = false;
}

void GunSN::ShowControls(bool on) {
    // In hand, the scope is let go first; another weapon's turn only hides the buttons (and leaves
    // that weapon's crosshair alone).
    if (Player* p = RoundContext::player(); p && p->gunType == WeaponNumber()) p->ZoomPressedUpNormal();
    if (GameObject* c = controls.get()) c->SetActive(on);
}

// A crosshair found through the player is kept in `ch` for later calls. While there is no player,
// or the cast fails, `ch` stays empty and the next call tries again, so callers must handle null.
Crosshair* GunSN::Cross() {
    if (!ch)
        if (Player* p = RoundContext::player()) ch = dynamic_cast<Crosshair*>(p->cross.get());
    return ch.get();
}

void GunSN::SetCrossSprite(const std::string& sprite, bool shadow) {
    Crosshair* cross = Cross();
    if (!cross) return;
    if (Image* image = cross->Cross.get()) image->sprite = sprite;
    // The scope's reticle sits in its own dark surround and needs no drop shadow.
    if (Image* under = cross->crossShadow.get()) {
        under->sprite = sprite;
        under->SetEnabled(shadow);
    }
}

void GunSN::ShowScopedCrosshair(bool scoped) {
    if (Crosshair* cross = Cross())
        SetCrossSprite(scoped ? cross->scopedCrosshair : cross->SNCrosshair, !scoped);
    // The surround is switched even when no crosshair was found.
    if (GameObject* surround = scopeSurround.get()) surround->SetActive(scoped);
}

void GunSN::LateUpdate() {
    Crosshair* cross = Cross();
    const Image* image = cross ? cross->Cross.get() : nullptr;
    if (!image) return;
    const Vector3 scale = image->transform().localScale();
    if (Image* shadow = cross->crossShadow.get()) shadow->transform().SetLocalScale(scale);
    if (GameObject* surround = scopeSurround.get()) surround->transform().SetLocalScale(scale);
}

void GunSN::Update() {
    if (!buttonPressedSN) return;
    const float now = Time::time();
    if (now < nextTimeToFire) return;
    // The pause runs from this frame, so idle time is not saved up and a slow frame gives one shot
    // at most. At 2 shots per second a shot at 10.0 allows the next at 10.5. A rate changed by the
    // zoom counts from the next shot, and a rate of 0 or less falls back to the base instead of
    // dividing by zero.
    nextTimeToFire = now + 1.0f / (fireRateSN > 0 ? fireRateSN : kBaseFireRate);
    Shoot();
}

// With `damageBoss` at 25 the boss and its eyes take 30, the saucer 65 and TNT 25, so changing
// that one field moves all four. Shoot builds this anew for each hit, so a field changed during
// play counts from the next shot.
HitRouting::Damages GunSN::Damages() const {
    HitRouting::Damages d;
    d.body = damageSN;
    d.head = damageHSN;
    d.e2Body = damageE2SN;
    d.heavy = damageBSN;
    d.hat = damageHat;
    d.boss = damageBoss + 5;
    d.bossEye = damageBoss + 5;
    d.saucer = damageBoss + 40;
    d.big = damageSN;
    d.tnt = damageBoss;
    return d;
}

// Neither the button nor the pause is checked here, so a direct call fires at once. Sound, flash
// and recoil come before the ray, so a miss still looks and sounds like a shot.
void GunSN::Shoot() {
    const auto& clips = UpgradedWeaponSN ? shotsUpgradeSN : shotsSN;
    if (!clips.empty()) shootClipSN = clips[Random::Index(static_cast<int>(clips.size()))];
    if (AudioSource* s = shotSourceSN.get()) {
        // The upgraded shot sets the source's level; the plain one only plays quieter.
        if (UpgradedWeaponSN) s->volume = kShotVolume;
        if (shootClipSN) s->PlayOneShot(shootClipSN, UpgradedWeaponSN ? 1.0f : kPlainShotScale);
    }
    if (ParticleSystem* flash = (UpgradedWeaponSN ? muzzleFlash2 : muzzleFlash).get()) flash->Play();
    if (CameraShaker* shaker = cs.get()) shaker->ShakeIt();
    if (GunKick* recoil = kick.get()) recoil->Kick();

    const Camera* cam = fpsCam.get();
    if (!cam) return;
    const Transform& view = cam->transform();
    RaycastHit hit;
    // `freezeDetect` holds the layers to skip and the ray takes the layers to meet, hence the
    // inversion: with just bits 2 and 22 set, 0x00400004 becomes 0xFFBFFFFB.
    const std::uint32_t mask = ~static_cast<std::uint32_t>(freezeDetect);
    if (!Physics::Raycast(view.position(), view.forward(), hit, rangeSN, mask)) return;

    PlaceImpact(hit);
    const HitRouting::Result routed = routing_.Apply(hit, Damages(), view.position());
    // One ray can bring several results. Each shows the marker, but a result without a sound stays
    // silent.
    for (int i = 0; i < routed.count; ++i) {
        if (Crosshair* marker = Cross()) marker->HitRedIndicator();
        if (routed.sounds[static_cast<std::size_t>(i)] == HitRouting::Sound::None) continue;
        if (AudioSource* s = source2SN.get())
            if (GHit) s->PlayOneShot(GHit, kHitVolumeScale);
    }
}

// The effect's forward axis follows the surface normal, while the hole's up axis does. On a floor
// with normal (0, 1, 0) the hole keeps its unturned pose 0.01 above the hit point; on a wall with
// normal (1, 0, 0) its up axis turns to +x.
void GunSN::PlaceImpact(const RaycastHit& hit) {
    PlaceEffect(UpgradedWeaponSN ? impactEffect2 : impactEffect, hit.point,
                Quaternion::LookRotation(hit.normal), kImpactSeconds);
    // The hole sits a hair off the surface so the surface does not cover it.
    PlaceEffect(bulletHoleGraphic, hit.point + hit.normal * kHoleLift,
                Quaternion::FromToRotation(Vector3::up, hit.normal), kHoleSeconds);
}

}  // namespace pb
