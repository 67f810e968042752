/*
 * Fires the shotgun: each blast casts several randomly spread rays, routes their hits to damage
 * and then places the impacts. Update chooses between a plain blast and a double shot, which
 * raises the pellet count, damage and spread, fires one barrel and leaves SecondBarrel to fire the
 * other. The raised numbers live in the same fields the save record fills, so `doubleRaised_`
 * records that an extra is in them and PutBackDoubleShot takes it off once. That happens after the
 * second barrel, or in OnDisable if the gun is switched off first. A separate pause, `tntOnce`,
 * limits how often TNT can be hurt.
 */
#include "weapons/GunSG.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "round/GameNames.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunKick.h"
#include "weapons/pelletScript.h"

namespace pb {

namespace {
/// The double-shot button's animation trigger: the pause after a double shot.
constexpr const char* kShotDelayTrigger = "shotDelayTrigg";

// Gives null for an empty list, so callers must check before playing. The pointer refers into the
// list itself and holds only while that list is unchanged.
const AssetRef<AudioClip>* PickClip(const std::vector<AssetRef<AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[static_cast<std::size_t>(Random::Index(static_cast<int>(clips.size())))];
}
}  // namespace

void GunSG::Fields(Reflect<GunSG>& r) {
    r.Field("freezeDetect", &GunSG::freezeDetect)
        .Field("spread", &GunSG::spread)
        .Field("bulletsPerTap", &GunSG::bulletsPerTap)
        .Field("nextTimeToFire", &GunSG::nextTimeToFire)
        .Field("fireRateSG", &GunSG::fireRateSG)
        .Field("damageSG", &GunSG::damageSG)
        .Field("rangeSG", &GunSG::rangeSG)
        .Field("UpgradedWeaponSG", &GunSG::UpgradedWeaponSG)
        .Field("buttonPressedSG", &GunSG::buttonPressedSG)
        .Field("DoubleShotOn", &GunSG::DoubleShotOn)
        .Field("doubleOnce", &GunSG::doubleOnce)
        .Field("tntOnce", &GunSG::tntOnce)
        .Field("hitonce", &GunSG::hitonce)
        .Field("secondBarrelDue", &GunSG::secondBarrelDue)
        .Field("fpsCam", &GunSG::fpsCam)
        .Field("ch", &GunSG::ch)
        .Needed()
        .Field("source2SG", &GunSG::source2SG)
        .Needed()
        .Field("shotSourceSG", &GunSG::shotSourceSG)
        .Needed()
        .Field("source3SG", &GunSG::source3SG)
        .Field("GHit", &GunSG::GHit)
        .Field("shootClipSG", &GunSG::shootClipSG)
        .Field("lockNload", &GunSG::lockNload)
        .Field("shotsSG", &GunSG::shotsSG)
        .Needed()
        .Field("shotsUpgradeSG", &GunSG::shotsUpgradeSG)
        .Field("muzzleFlash", &GunSG::muzzleFlash)
        .Field("muzzleFlash2", &GunSG::muzzleFlash2)
        .Field("kick", &GunSG::kick)
        .Field("cs", &GunSG::cs)
        .Field("pl", &GunSG::pl)
        .Field("bunch", &GunSG::bunch)
        .Field("bunchNorm", &GunSG::bunchNorm)
        .Field("buttonShotAnim", &GunSG::buttonShotAnim)
        .Needed()
        .Triggers({kShotDelayTrigger})
        .Field("comb", &GunSG::comb)
        .Field("spread2", &GunSG::spread2)
        .Method("LoadSceneStart", &GunSG::LoadSceneStart)
        .Method("CheckUpgradeSG", &GunSG::CheckUpgradeSG)
        .Method("UpdatePelletsSG", &GunSG::UpdatePelletsSG)
        .Method("UpdateDamageSG", &GunSG::UpdateDamageSG)
        .Method("UpgradesBought", &GunSG::UpgradesBought)
        .Method("OnPointerDownDupe", &GunSG::OnPointerDownDupe)
        .Method("OnPointerUpDupe", &GunSG::OnPointerUpDupe)
        .Method("DoubleShot", &GunSG::DoubleShot)
        .Method("DoubleShotUp", &GunSG::DoubleShotUp)
        .Method("ShowControls", &GunSG::ShowControls)
        .Method("Shoot", &GunSG::Shoot);
}

void GunSG::Start() {
    if (!fpsCam) fpsCam = GetComponentInParent<Camera>();
    if (!kick) kick = GetComponent<GunKick>();
    if (!pl) pl = GetComponentInParent<Player>();
    if (!fpsCam) Log::Error(gameObject()->Path() + ": GunSG has no camera (fpsCam); its pellets hit nothing");
    LoadSceneStart();
    // Added to the layers already set rather than replacing them. Shoot inverts this mask, so a
    // bit set here is a layer the pellets fly through.
    freezeDetect |= HitRouting::kPassedLayers;
}

void GunSG::LoadSceneStart() {
    CheckUpgradeSG();
    UpdateDamageSG();
    UpdatePelletsSG();
}

void GunSG::CheckUpgradeSG() {
    const Entries e = sm::Load();
    // The sum drives two things: above 1 it turns the upgraded look on, and from 4 it selects the
    // other boss cut in Damages. Levels 1 and 1 give 2, enough for the look but not for the cut.
    // The look is never turned off here.
    comb = e.dmLvl + e.blLvl;
    if (comb > 1) UpgradedWeaponSG = true;
}

void GunSG::UpdatePelletsSG() {
    const float pellets = sm::Load().blNew;
    // A NaN fails this comparison and is stored as it is; Shoot turns a non-finite count into zero
    // pellets.
    if (pellets > static_cast<float>(kMaxPellets)) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "GunSG: the save record asks for %g pellets a blast (blNew); %d are fired",
                      static_cast<double>(pellets), kMaxPellets);
        Log::Warning(text);
        bulletsPerTap = static_cast<float>(kMaxPellets);
        return;
    }
    bulletsPerTap = pellets;
}

void GunSG::UpdateDamageSG() {
    damageSG = sm::Load().dmNew;
}

void GunSG::UpgradesBought() {
    // These two calls overwrite the fields with the plain saved numbers, which wipes out a running
    // double shot's extra. With 6 pellets saved, the count becomes 6, goes back to 8 below, and
    // returns to 6 when the double shot ends.
    UpdatePelletsSG();
    UpdateDamageSG();
    CheckUpgradeSG();
    // Bought between a double shot's barrels: the new numbers carry its extra until it ends.
    if (doubleRaised_) {
        bulletsPerTap += kDoublePellets;
        damageSG += kDoubleDamage;
    }
}

void GunSG::OnPointerDownDupe() {
    buttonPressedSG = true;
}

void GunSG::OnPointerUpDupe() {
    buttonPressedSG = false;
}

void GunSG::DoubleShot() {
    // Only a request: Update acts on it once the fire pause is over, and a release before then
    // cancels it.
    DoubleShotOn = true;
}

void GunSG::DoubleShotUp() {
    DoubleShotOn = false;
}

void GunSG::FirePress() {
    OnPointerDownDupe();
}

void GunSG::FireRelease() {
    OnPointerUpDupe();
}

void GunSG::ShowControls(bool on) {
    // A hidden button can no longer be let go of: it counts as released.
    if (!on) DoubleShotOn = false;
    if (Animator* button = buttonShotAnim.get()) button->gameObject()->SetActive(on);
}

void GunSG::Update() {
    const float now = Time::time();
    if (now < nextTimeToFire) return;
    // A waiting double shot takes precedence over the held button, so the plain blast is skipped
    // in that frame.
    if (buttonPressedSG && !DoubleShotOn) {
        fireRateSG = kFireRate;
        nextTimeToFire = now + 1.0f / kFireRate;
        Shoot(false);
        return;
    }
    if (!DoubleShotOn) return;
    fireRateSG = kDoubleFireRate;
    spread = kDoubleSpread;
    // Raised before Shoot reads them, and left raised for the second barrel. The pause of 1 /
    // kDoubleFireRate has to stay longer than kSecondBarrelDelay: a new double shot starting
    // before the put-back would add the extra twice, while only one is taken off.
    bulletsPerTap += kDoublePellets;
    damageSG += kDoubleDamage;
    doubleRaised_ = true;
    nextTimeToFire = now + 1.0f / kDoubleFireRate;
    if (Player* p = pl.get()) p->DoubleShotPressed();
    Shoot(true);
    if (Animator* a = buttonShotAnim.get()) a->SetTrigger(kShotDelayTrigger);
    // Clearing the request makes one press give one double shot, even if the button stays down.
    DoubleShotOn = false;
}

void GunSG::OnDisable() {
    buttonPressedSG = false;
    DoubleShotOn = false;
    // Mend: switched off between the barrels (a death, a hand-over), the second barrel never
    // comes, and with it the numbers would keep the double shot's +2 pellets, +1 damage and its
    // spread, adding up at every interrupted double shot. Put them back as the second barrel does.
    if (secondBarrelDue || doubleRaised_) PutBackDoubleShot();
    StopSequence(secondBarrel_);
    secondBarrel_ = {};
    // A TNT pause cut off by the switch-off would leave every TNT barrel unhurt by the shotgun.
    StopSequence(tntPause_);
    tntPause_ = {};
    tntOnce = false;
}

void GunSG::PutBackDoubleShot() {
    spread = kSpread;
    // Only what the double shot added comes off (a barrel fired from the console added nothing).
    if (doubleRaised_) {
        bulletsPerTap -= kDoublePellets;
        damageSG -= kDoubleDamage;
        doubleRaised_ = false;
    }
    // Left true, this would make the next double shot's first barrel take the second-barrel path,
    // and no second blast would follow.
    doubleOnce = false;
    secondBarrelDue = false;
}

HitRouting::Damages GunSG::Damages() const {
    HitRouting::Damages d;
    // These are damages per pellet, so a target struck by three pellets is routed this amount
    // three times. Only the two boss rows differ, and the eye keeps the plain cut whatever `comb`
    // is.
    d.body = d.head = d.e2Body = d.heavy = d.hat = d.saucer = d.big = d.tnt = damageSG;
    d.boss = damageSG - (comb >= 4 ? kBossCutCombined : kBossCut);
    d.bossEye = damageSG - kBossCut;
    return d;
}

// Runs once for a plain blast and twice for a double shot, where `doubleOnce` tells the barrels
// apart: false on the first, true on the second.
void GunSG::Shoot(bool isDouble) {
    // Sound and flash.
    const AssetRef<AudioClip>* clip = PickClip(isDouble ? shotsUpgradeSG : shotsSG);
    if (clip) shootClipSG = *clip;
    AudioSource* shots = shotSourceSG.get();
    // An upgraded gun's plain blast shares the second flash with the double shot but still takes
    // its clip from `shotsSG`.
    if (isDouble || UpgradedWeaponSG) {
        if (shots) {
            // The plain branch leaves this same source at kPlainPitch, so the pitch has to be set
            // back here.
            shots->pitch = 1;
            if (clip) shots->PlayOneShot(*clip, isDouble ? kDoubleShotVolumeScale : kShotVolumeScale);
        }
        if (ParticleSystem* flash = muzzleFlash2.get()) flash->Play();
    } else {
        if (shots) {
            if (clip) shots->PlayOneShot(*clip, kShotVolumeScale);
            shots->pitch = kPlainPitch;
        }
        if (ParticleSystem* flash = muzzleFlash.get()) flash->Play();
    }
    if (GunKick* recoil = kick.get()) recoil->Kick();
    if (CameraShaker* shaker = cs.get()) {
        if (isDouble)
            shaker->Shake(shaker->shakeMagnitude * kDoubleShake, shaker->shakeTime * kDoubleShake);
        else
            shaker->ShakeIt();
    }

    // The pellets: pellet i fires while i < bulletsPerTap.
    const float wanted = std::isfinite(bulletsPerTap) ? std::ceil(bulletsPerTap) : 0.0f;
    const int pellets = static_cast<int>(std::clamp(wanted, 0.0f, static_cast<float>(kMaxPellets)));
    // The three lists run in parallel, indexed by pellet, and must be sized before FirePellet
    // writes to them. Refilling also clears the previous blast's hits, so PlaceImpacts sees only
    // this one.
    bunch.assign(static_cast<std::size_t>(pellets), Vector3::zero);
    bunchNorm.assign(static_cast<std::size_t>(pellets), Vector3::zero);
    pelletHit_.assign(static_cast<std::size_t>(pellets), 0);
    if (const Camera* cam = fpsCam.get()) {
        const Transform& view = cam->transform();
        const Vector3 origin = view.position();
        const Vector3 forward = view.forward(), up = view.up(), right = view.right();
        // For example, a `freezeDetect` of 4 has bit 2 set; inverted, every bit but that one is
        // set, and the ray ignores layer 2 alone.
        const std::uint32_t mask = ~static_cast<std::uint32_t>(freezeDetect);
        const HitRouting::Damages damages = Damages();
        for (int i = 0; i < pellets; ++i)
            if (FirePellet(i, origin, forward, up, right, mask, damages)) hitonce = true;
    }
    PlaceImpacts(isDouble);

    // One marker and one hit sound per blast.
    if (hitonce) {
        Log::Info("is more than once");
        if (Crosshair* marker = ch.get()) marker->HitRedIndicator();
        if (AudioSource* s = source2SG.get())
            if (GHit) s->PlayOneShot(GHit, 1.0f);
        hitonce = false;
    }

    if (!isDouble) return;
    if (!doubleOnce) {
        // The first barrel: the second follows in 0.2 s with the same numbers.
        secondBarrelDue = true;
        // Stopping any earlier sequence keeps at most one second barrel pending, even when Shoot
        // is called directly.
        StopSequence(secondBarrel_);
        secondBarrel_ = StartSequence(SecondBarrel());
        return;
    }
    // The second barrel: reload, numbers back.
    if (AudioSource* s = source3SG.get())
        if (lockNload) s->PlayOneShot(lockNload, 1.0f);
    PutBackDoubleShot();
}

// Returns true only when the routing counted a hit, which is what earns the blast its marker and
// sound. Striking plain scenery returns false but still leaves an impact.
bool GunSG::FirePellet(int index, const Vector3& origin, const Vector3& forward, const Vector3& up,
                       const Vector3& right, std::uint32_t mask, const HitRouting::Damages& damages) {
    // The two offsets are distances measured at kPelletRange ahead, so they fill a square rather
    // than a circle. The widest angle along one axis has a tangent of `spread` / kPelletRange.
    const float u = Random::Range(-spread, spread);
    const float v = Random::Range(-spread, spread);
    const Vector3 aim = origin + forward * kPelletRange + up * u + right * v;
    spread2 = (aim - origin).normalized();
    if (!Physics::Raycast(origin, spread2, rayHit, kPelletRange, mask)) return false;
    const auto i = static_cast<std::size_t>(index);
    // Stored before the TNT check, so a pellet that deals nothing to a resting barrel still gets
    // its impact.
    bunch[i] = rayHit.point;
    bunchNorm[i] = rayHit.normal;
    pelletHit_[i] = 1;

    const GameObject* body = HitRouting::BodyOf(rayHit);
    const bool tnt = body && body->tag == names::tag::kTnt;
    // A "tnt" body matches only the TNT row: while the barrel rests, the pellet deals nothing.
    if (tnt && tntOnce) return false;
    const HitRouting::Result routed = routing_.Apply(rayHit, damages, origin);
    if (tnt && routed.count > 0) {
        Log::Info("got tnt");
        // Set at once, so later pellets of the same blast are held back too: if six strike a
        // barrel, only the first one counted does damage.
        tntOnce = true;
        StopSequence(tntPause_);
        tntPause_ = StartSequence(TntPause());
    }
    return routed.count > 0;
}

void GunSG::PlaceImpacts(bool powered) {
    ObjectPooler* pool = RoundContext::pool();
    if (!pool) return;
    // Pellets that missed keep a zero point and normal, and the flag keeps impacts from being
    // placed there.
    for (std::size_t i = 0; i < pelletHit_.size(); ++i) {
        if (!pelletHit_[i]) continue;
        GameObject* impact = pool->GetPooledBullets();
        if (!impact) return;  // the pool is used up: no more impacts this blast, the damage stands
        // Turns the impact's up axis onto the surface normal, so it stands out from whatever was
        // struck.
        impact->transform().SetPositionAndRotation(bunch[i],
                                                   Quaternion::FromToRotation(Vector3::up, bunchNorm[i]));
        // Written for both kinds of blast, because a pooled impact may still carry the value from
        // its last use, and before activation so it is in place when the impact starts.
        if (auto* pellet = impact->GetComponent<pelletScript>()) pellet->powered = powered;
        impact->SetActive(true);
    }
}

Sequence GunSG::SecondBarrel() {
    co_await Wait(kSecondBarrelDelay);
    // Has to come before Shoot, which would otherwise treat this as a first barrel and schedule
    // another.
    doubleOnce = true;
    Shoot(true);
}

Sequence GunSG::TntPause() {
    tntOnce = true;
    co_await Wait(kTntPause);
    // Reopens TNT to the shotgun. If the sequence is stopped during the wait this line never runs,
    // so whoever stops it must clear the flag or start a new pause.
    tntOnce = false;
}

}  // namespace pb
