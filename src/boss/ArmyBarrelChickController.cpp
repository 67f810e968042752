/*
 * Runs a launcher that can overheat, plus a round event in which three saved parts earn it for a
 * while. StartEvent arms the event, TriggerDelay schedules a chance check, CheckArmyChickWave
 * raises a chicken at a free spot, and RegisterPart starts HandOver at three parts. The hand-over
 * stops game time; Update then moves the display and the gun model by unscaled time until
 * StartBonusGL restarts the clock. StopBonusGL resets the parts and returns the weapon. The flags
 * coolOff, handOver_ and gunTime keep these phases apart.
 */
#include "boss/ArmyBarrelChickController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "boss/armyBarrelChick.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/GameNames.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundEvents.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunGL.h"

namespace pb {

// The trigger names listed after warnCircleAnim and UiGlIndicatorAnim are the same strings that
// CompareBombDistToPlayer and MoveDisplay pass to SetTrigger, so change them together.
void ArmyBarrelChickController::Fields(Reflect<ArmyBarrelChickController>& r) {
    r.Field("heat", &ArmyBarrelChickController::heat)
        .Field("heatRate", &ArmyBarrelChickController::heatRate)
        .Field("coolRate", &ArmyBarrelChickController::coolRate)
        .Field("multiplier", &ArmyBarrelChickController::multiplier)
        .Field("circleSize", &ArmyBarrelChickController::circleSize)
        .Field("overheatMode", &ArmyBarrelChickController::overheatMode)
        .Field("gunTime", &ArmyBarrelChickController::gunTime)
        .Field("activeOverheat", &ArmyBarrelChickController::activeOverheat)
        .Field("trigHeatSound", &ArmyBarrelChickController::trigHeatSound)
        .Field("OHSound", &ArmyBarrelChickController::OHSound)
        .Field("modelMat", &ArmyBarrelChickController::modelMat)
        .Field("gradient", &ArmyBarrelChickController::gradient)
        .Field("warnCicle", &ArmyBarrelChickController::warnCicle)
        .Field("warnCircleAnim", &ArmyBarrelChickController::warnCircleAnim)
        .Triggers({"warn"})
        .Field("OutsideArmyChickSource", &ArmyBarrelChickController::OutsideArmyChickSource)
        .Field("handleSound", &ArmyBarrelChickController::handleSound)
        .Field("handleSound2", &ArmyBarrelChickController::handleSound2)
        .Field("css", &ArmyBarrelChickController::css)
        .Field("pl", &ArmyBarrelChickController::pl)
        .Field("boss", &ArmyBarrelChickController::boss)
        .Field("bonus", &ArmyBarrelChickController::bonus)
        .Field("coolOff", &ArmyBarrelChickController::coolOff)
        .Field("crosshairScript", &ArmyBarrelChickController::crosshairScript)
        .Field("gunGL", &ArmyBarrelChickController::gunGL)
        .Field("fullGunModel", &ArmyBarrelChickController::fullGunModel)
        .Field("fullGunModelShootPos", &ArmyBarrelChickController::fullGunModelShootPos)
        .Field("fullGunModelShootRot", &ArmyBarrelChickController::fullGunModelShootRot)
        .Field("ArmyChick", &ArmyBarrelChickController::ArmyChick)
        .Field("la", &ArmyBarrelChickController::la)
        .Field("lights", &ArmyBarrelChickController::lights)
        .Field("animParts", &ArmyBarrelChickController::animParts)
        .Field("UiGlIndicator", &ArmyBarrelChickController::UiGlIndicator)
        .Field("UiGlAmmoIndicator", &ArmyBarrelChickController::UiGlAmmoIndicator)
        .Field("cs", &ArmyBarrelChickController::cs)
        .Field("UiGlIndicatorAnim", &ArmyBarrelChickController::UiGlIndicatorAnim)
        .Triggers({"InPos"})
        .Field("UiGlIndicator_OriginPoint", &ArmyBarrelChickController::UiGlIndicator_OriginPoint)
        .Field("UiGlIndicator_OriginScale", &ArmyBarrelChickController::UiGlIndicator_OriginScale)
        .Field("ws", &ArmyBarrelChickController::ws)
        .Field("abc", &ArmyBarrelChickController::abc)
        .Field("jingle2", &ArmyBarrelChickController::jingle2)
        .Field("hitSciFi", &ArmyBarrelChickController::hitSciFi)
        .Field("gunPartUISound", &ArmyBarrelChickController::gunPartUISound)
        .Field("looseSound", &ArmyBarrelChickController::looseSound)
        .Field("uiCenterSound", &ArmyBarrelChickController::uiCenterSound)
        .Field("electric", &ArmyBarrelChickController::electric)
        .Field("slotForRandomChoose", &ArmyBarrelChickController::slotForRandomChoose)
        .Field("pos", &ArmyBarrelChickController::pos)
        .Field("target", &ArmyBarrelChickController::target)
        .Field("targetDown", &ArmyBarrelChickController::targetDown)
        .Field("riseChick", &ArmyBarrelChickController::riseChick)
        .Field("keepNumPosOfArray", &ArmyBarrelChickController::keepNumPosOfArray)
        .Field("partFloatingHolder", &ArmyBarrelChickController::partFloatingHolder)
        .Field("moveUiToCenter", &ArmyBarrelChickController::moveUiToCenter)
        .Field("muz", &ArmyBarrelChickController::muz)
        .Field("centerUIPartsTarget", &ArmyBarrelChickController::centerUIPartsTarget)
        .Field("coverEverythingObj", &ArmyBarrelChickController::coverEverythingObj)
        .Field("glBonusCompleteParticle1", &ArmyBarrelChickController::glBonusCompleteParticle1)
        .Field("glBonusCompleteParticle2", &ArmyBarrelChickController::glBonusCompleteParticle2)
        .Field("glBonusCompleteWhiteFlash", &ArmyBarrelChickController::glBonusCompleteWhiteFlash)
        .Field("shootBtnObj", &ArmyBarrelChickController::shootBtnObj)
        .Field("fullGunModelTransition", &ArmyBarrelChickController::fullGunModelTransition)
        .Field("gunDownMove", &ArmyBarrelChickController::gunDownMove)
        .Field("gunDownPos", &ArmyBarrelChickController::gunDownPos)
        .Field("fullGunModelSidePos", &ArmyBarrelChickController::fullGunModelSidePos)
        .Field("fullGunModelOriginPos", &ArmyBarrelChickController::fullGunModelOriginPos)
        .Field("fullGunModelOriginRot", &ArmyBarrelChickController::fullGunModelOriginRot)
        .Field("v3Current", &ArmyBarrelChickController::v3Current)
        .Field("saveWepNum", &ArmyBarrelChickController::saveWepNum)
        .Field("num", &ArmyBarrelChickController::num)
        .Field("dead", &ArmyBarrelChickController::dead)
        .Method("StartGLBonusOrFull", &ArmyBarrelChickController::StartGLBonusOrFull)
        .Method("TriggerDelay", &ArmyBarrelChickController::TriggerDelay)
        .Method("CheckArmyChickWave", &ArmyBarrelChickController::CheckArmyChickWave)
        .Method("RegisterPart", &ArmyBarrelChickController::RegisterPart)
        .Method("StartNextPartComplete", &ArmyBarrelChickController::StartNextPartComplete)
        .Method("FlashPoint", &ArmyBarrelChickController::FlashPoint)
        .Method("FlashFade", &ArmyBarrelChickController::FlashFade)
        .Method("MarkRoundEnded", &ArmyBarrelChickController::MarkRoundEnded)
        .Method("CompareBombDistToPlayer", &ArmyBarrelChickController::CompareBombDistToPlayer)
        .Method("DoShake", &ArmyBarrelChickController::DoShake)
        .Method("SendHitHair", &ArmyBarrelChickController::SendHitHair)
        .Method("StopBonusGL", &ArmyBarrelChickController::StopBonusGL)
        .Method("CheckIfCanBonusGun", &ArmyBarrelChickController::CheckIfCanBonusGun)
        .Method("ShowIndicators", &ArmyBarrelChickController::ShowIndicators);
}

// The base class keeps the live event; the cast yields nullptr both when there is none and when
// the live one is of another type.
ArmyBarrelChickController* ArmyBarrelChickController::Inst() {
    return dynamic_cast<ArmyBarrelChickController*>(LauncherEvent::Live());
}

void ArmyBarrelChickController::Awake() {
    JoinAsLive();
}

void ArmyBarrelChickController::OnDestroy() {
    // The scene is left with the bonus launcher in hand: the chosen weapon goes back in the record.
    GiveWeaponBack();
    LeaveAsLive();
}

// Fills in just the references that are still empty, so one that is already set is kept, and a
// later call tries again for whatever was missing. abc can be found this way once ArmyChick is
// set.
void ArmyBarrelChickController::LinkScene() {
    if (!pl) pl = RoundContext::player();
    if (!ws) ws = RoundContext::controller();
    if (!abc && ArmyChick) abc = ArmyChick->GetComponent<armyBarrelChick>();
}

Player* ArmyBarrelChickController::ThePlayer() {
    LinkScene();
    return pl.get();
}

void ArmyBarrelChickController::Start() {
    LinkScene();
    const Entries e = sm::Load();
    if (e.Scene1Active == 1) circleSize = kLevel1CircleSize;
    // Either the save record or the spawner can mark a boss level. The flag later blocks
    // TriggerDelay, CheckIfCanBonusGun and the showing of the indicators.
    boss = e.BossMode == 1 || (ws && ws->bossMode);
    // No army chickens in the boss level: its arena shows no barrel hatches either.
    if (boss)
        if (GameObject* g1 = GameObject::FindWithTag("G1")) g1->SetActive(false);
    PlaceWarningCircle();
    // A completed wave of a level may bring an army chicken (endless mode has its own rhythm).
    if (RoundEvents* events = RoundContext::events(); events && !listening_) {
        // The flag keeps a second Start from adding another listener, which would schedule two
        // checks for one completed wave. Whether the mode is endless is asked when the wave
        // completes, not when the listener is added.
        listening_ = true;
        events->waveCompleted.Listen(*this, [this](int) {
            const bool endless = sm::Load().infinitMode != 0 || (ws && ws->infinitMode);
            if (!endless) TriggerDelay();
        });
    }
}

void ArmyBarrelChickController::PlaceWarningCircle() {
    GameObject* ring = warnCicle.get();
    Player* player = ThePlayer();
    if (!ring || !player) return;
    // Flat on the ground under the player's view.
    const Vector3 eye = player->transform().position();
    // One eye height below the view is the fallback when the ray hits nothing. The ray reaches
    // twice that far, so ground lying lower than expected is still found, and the small lift keeps
    // the ring off the surface it was placed on.
    Vector3 at = eye + Vector3::down * kEyeHeight;
    RaycastHit hit;
    if (Physics::Raycast(eye, Vector3::down, hit, kEyeHeight * 2)) at = hit.point;
    ring->transform().SetPosition(at + Vector3::up * kRingLift);
}

void ArmyBarrelChickController::OnEnable() {
    GameObject* ring = warnCicle.get();
    if (!ring) return;
    ring->SetActive(true);
    // ringGrown_ makes the growth happen once: without it, switching the component off and on
    // would add kLevel1RingGrowth to the scale again. ringScale_ keeps the size from before the
    // growth.
    if (sm::Load().Scene1Active == 1 && !ringGrown_) {
        ringGrown_ = true;
        ringScale_ = ring->transform().localScale();
        ring->transform().SetLocalScale(ringScale_ + Vector3::one * kLevel1RingGrowth);
    }
}

void ArmyBarrelChickController::OnDisable() {
    if (GameObject* ring = warnCicle.get()) ring->SetActive(false);
}

// --- Heat -----------------------------------------------------------------------------------------

void ArmyBarrelChickController::CompareBombDistToPlayer(const Vector3& bomb) {
    Player* player = ThePlayer();
    if (!player) return;
    const float d = Vector3::Distance(player->transform().position(), bomb);
    // A bomb exactly on the circle's edge counts as outside: no warning, no heat.
    if (d >= circleSize) return;
    if (Animator* a = warnCircleAnim.get()) a->SetTrigger("warn");
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>((circleSize - d) * multiplier + 0.1f));
    Log::Info(text);
    // Heat rises by the same heatRate wherever in the circle the bomb is; the distance-weighted
    // figure above goes to the log. With circleSize 5, a distance of 3 and multiplier 0.1 it reads
    // 2 * 0.1 + 0.1 = 0.3.
    heat += heatRate;
}

void ArmyBarrelChickController::Update() {
    if (riseChick) {
        if (GameObject* chick = ArmyChick.get()) {
            Transform& t = chick->transform();
            t.SetPosition(Vector3::MoveTowards(t.position(), target, kRiseSpeed * Time::deltaTime()));
            // Comparing heights is enough, because CheckArmyChickWave starts the chicken straight
            // below its target. Greet runs once per rise, as riseChick is cleared first.
            if (std::abs(t.position().y - target.y) < armyBarrelChick::kArrived) {
                riseChick = false;
                if (armyBarrelChick* a = abc.get()) a->Greet();
            }
        } else {
            riseChick = false;
        }
    }
    // The hand-over runs while the game time stands still.
    const float real = Time::unscaledDeltaTime();
    if (moveUiToCenter) MoveDisplay(real);
    if (fullGunModelTransition) MoveModel(real);
    // Heat changes only while a launcher is in use and overheating is switched on. The moves above
    // have to come before this return, since gunTime is not yet set during the hand-over.
    if (!overheatMode || !gunTime) return;
    heat -= coolRate * Time::deltaTime();
    if (Renderer* r = modelMat.get()) r->color = HeatColor(heat);
    if (heat <= 0) {
        heat = 0;
        ClearOverheat();
    }
    // Overheating starts at kOverheatAt and ends once heat is down to kCooledAt, so between the
    // two marks the state stays as it was. trigHeatSound switches the sound object on once per
    // overheating rather than in each hot frame.
    if (heat >= kOverheatAt) {
        activeOverheat = true;
        if (!trigHeatSound) {
            trigHeatSound = true;
            if (GameObject* s = OHSound.get()) s->SetActive(true);
        }
    }
    if (heat <= kCooledAt) ClearOverheat();
}

void ArmyBarrelChickController::ClearOverheat() {
    activeOverheat = false;
    if (GameObject* s = OHSound.get()) s->SetActive(false);
    trigHeatSound = false;
}

// Spreads the gradient's colours evenly over heat 0 to 1 and blends the two neighbours. With five
// colours, heat 0.6 gives 2.4, so colours 2 and 3 are mixed at 0.4; heat 1 gives 4, the index is
// held at 3 and the blend of 1 yields the last colour. Heat that is not finite counts as 0. The
// early returns for no colour and one colour are needed because the index pair requires two
// entries.
Color ArmyBarrelChickController::HeatColor(float h) const {
    if (gradient.empty()) return Color::white;
    if (gradient.size() == 1) return gradient.front();
    const float clamped = std::clamp(std::isfinite(h) ? h : 0.0f, 0.0f, 1.0f);
    const float at = clamped * static_cast<float>(gradient.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(at), gradient.size() - 2);
    return Color::Lerp(gradient[i], gradient[i + 1], at - static_cast<float>(i));
}

// --- Shakes, markers, sounds ----------------------------------------------------------------------

void ArmyBarrelChickController::DoShake() {
    StartSequence(Shakes());
}

// A turn that fails the test skips the wait too, so the remaining turns pass at once and the
// sequence ends without a shake.
Sequence ArmyBarrelChickController::Shakes() {
    const int steps = Random::Range(2, 5);
    for (int i = 0; i < steps; ++i) {
        // A launcher is in hand (full mode, or the bonus with its cool-off): the camera shakes.
        if (!(coolOff || !bonus)) continue;
        if (CameraShaker* s = css.get()) s->ShakeIt();
        co_await Wait(0.1f);
    }
}

void ArmyBarrelChickController::SendHitHair() {
    if (Crosshair* c = crosshairScript.get()) c->HitRedIndicator();
}

// Sets neither volume nor pitch, so the clip sounds with whatever Play last left on the same
// source.
void ArmyBarrelChickController::PlayHandleSound(bool overheated) {
    const AssetRef<AudioClip>& clip = overheated ? handleSound2 : handleSound;
    if (AudioSource* s = OutsideArmyChickSource.get())
        if (clip) s->PlayOneShot(clip);
}

// --- Full mode ------------------------------------------------------------------------------------

void ArmyBarrelChickController::StartGLBonusOrFull(bool bonuss) {
    if (bonuss) {
        StartEvent();
        return;
    }
    // Full mode has no parts and no hand-over: the launcher is usable at once, and bonus is not
    // set here. The model goes straight to the shooting pose that MoveModel otherwise reaches step
    // by step.
    gunTime = true;
    // The launcher alone in hand: the weapon the rig shows by default is put away first.
    if (Player* player = ThePlayer()) {
        player->allWepOff = true;
        player->SetWeapon();
    }
    if (GunGL* gun = gunGL.get()) gun->gameObject()->SetActive(true);
    if (GameObject* model = fullGunModel.get()) {
        model->SetActive(true);
        model->transform().SetLocalPosition(fullGunModelShootPos);
        model->transform().SetLocalEulerAngles(fullGunModelShootRot);
    }
}

// --- The army-chicken event ----------------------------------------------------------------------

namespace {
// A missing parent or an index out of range gives nullptr, and ShowChild accepts that, so nested
// lookups such as ShowChild(ChildOf(...)) do nothing when a level of the hierarchy is absent.
GameObject* ChildOf(GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(index)->gameObject();
}
void ShowChild(GameObject* parent, int index, bool on) {
    if (GameObject* c = ChildOf(parent, index)) c->SetActive(on);
}
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
RectTransform* RectOf(const Ref<GameObject>& o) {
    return o ? o->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// Reads the count into the range 0 to 3, which the slot and array indexes below rely on. A saved 5
// is read as 3 with a warning; the record itself is left as it is.
int ArmyBarrelChickController::PartsHeld() {
    const int saved = sm::Load().glParts;
    const int held = std::clamp(saved, 0, 3);
    if (held != saved)
        Log::Warning("army chickens: the save record holds " + std::to_string(saved) +
                     " launcher parts (glParts); it is read as " + std::to_string(held));
    return held;
}

// Clamps before adding, so a stray value is repaired on the way: -2 becomes 1, 2 becomes 3, and 3
// or more stays at 3. The display is not touched here; RegisterPart reads the new count
// afterwards.
void ArmyBarrelChickController::AddPart() {
    Entries e = sm::Load();
    e.glParts = std::clamp(e.glParts, 0, 3) < 3 ? std::clamp(e.glParts, 0, 3) + 1 : 3;
    sm::Save(e);
}

// The volume and pitch stay on the source after the clip, which is why both are set again for each
// call.
void ArmyBarrelChickController::Play(const AssetRef<AudioClip>& clip, float volume, float pitch) {
    AudioSource* s = OutsideArmyChickSource.get();
    if (!s || !clip) return;
    s->volume = volume;
    s->pitch = pitch;
    s->PlayOneShot(clip);
}

void ArmyBarrelChickController::PlayHitSound() {
    Play(hitSciFi);
}

void ArmyBarrelChickController::PlayLooseSound() {
    Play(looseSound);
}

void ArmyBarrelChickController::StartEvent() {
    LinkScene();
    bonus = true;
    // A full set is never carried into a new round.
    Entries e = sm::Load();
    // Three parts would let CheckIfCanBonusGun begin a hand-over without a new part. Cutting the
    // set to two means that one more must be collected in this round.
    if (e.glParts >= 3) {
        e.glParts = 2;
        sm::Save(e);
    }
    if (ArmyChick) abc = ArmyChick->GetComponent<armyBarrelChick>();
    la.clear();
    // The tagged object's first three children are skipped; the rest are the light candidates that
    // AssignLights later matches to spots.
    if (GameObject* g1 = GameObject::FindWithTag("G1"))
        for (int i = 3; i < g1->transform().childCount(); ++i)
            la.emplace_back(ChildOf(g1, i));
    // The display's place and size are recorded before MoveDisplay changes them; StopBonusGL puts
    // them back. The model's pose is kept below for FlashPoint in the same way.
    if (RectTransform* r = RectOf(UiGlIndicator)) {
        UiGlIndicator_OriginPoint = Vector3(r->anchoredPosition.x, r->anchoredPosition.y, 0);
        UiGlIndicator_OriginScale = UiGlIndicator->transform().localScale();
    }
    if (GameObject* model = fullGunModel.get()) {
        fullGunModelOriginPos = model->transform().localPosition();
        fullGunModelOriginRot = model->transform().localRotation();
    }
    Show(UiGlIndicator, true);
    ShowHeldParts();
    StartSequence(AssignLightsLater());
}

// Children 3 to 5 of the display are the slots, and the first child of a slot marks its part as
// held. With two parts held, slots 0 and 1 are lit and slot 2 is dark.
void ArmyBarrelChickController::ShowHeldParts() {
    const int held = PartsHeld();
    for (int slot = 0; slot < 3; ++slot)
        ShowChild(ChildOf(UiGlIndicator.get(), 3 + slot), 0, slot < held);
}

Sequence ArmyBarrelChickController::AssignLightsLater() {
    co_await WaitRealtime(0.1f);
    AssignLights();
    co_await WaitRealtime(0.1f);
}

// Builds lights in step with barrelPointsTnt, so one index serves both. A spot gets a candidate
// less than 2 units away, the last one in la if several qualify, and an empty reference if none
// does. Until this has run, lights may be shorter than the list of spots, hence the size checks
// wherever it is indexed.
void ArmyBarrelChickController::AssignLights() {
    LinkScene();
    const WaveSpawner* spawner = ws.get();
    const std::size_t spots = spawner ? spawner->barrelPointsTnt.size() : 0;
    lights.assign(spots, Ref<GameObject>());
    for (std::size_t i = 0; i < spots; ++i) {
        const GameObject* spot = spawner->barrelPointsTnt[i].get();
        if (!spot) continue;
        for (auto& candidate : la)
            if (candidate &&
                Vector3::Distance(candidate->transform().position(), spot->transform().position()) < 2)
                lights[i] = candidate;
    }
}

void ArmyBarrelChickController::TriggerDelay() {
    if (!bonus || boss) return;
    const bool endless = sm::Load().infinitMode != 0 || (ws && ws->infinitMode);
    if (endless) {
        // Stopping the earlier loop first keeps one endless loop running however often this is
        // called. A level needs no such handle, since CheckLater makes a single check and ends.
        StopSequence(endless_);
        endless_ = StartSequence(EndlessChecks());
    } else {
        StartSequence(CheckLater());
    }
}

// The loop goes on whatever the check decides; a failed draw, a cool-off or a full set just means
// that the next wait begins.
Sequence ArmyBarrelChickController::EndlessChecks() {
    while (true) {
        co_await Wait(static_cast<float>(Random::Range(5, 29)));
        CheckArmyChickWave();
    }
}

Sequence ArmyBarrelChickController::CheckLater() {
    co_await Wait(static_cast<float>(Random::Range(2, 6)));
    CheckArmyChickWave();
}

// Brings up a chicken if the draw succeeds and no cool-off, round end or full set stands in the
// way. It shows the next part, picks a spot with nothing on it, hides the chicken below that spot
// and lets Update raise it.
void ArmyBarrelChickController::CheckArmyChickWave() {
    if (Random::Range(1, 6) != 1 || coolOff || dead) return;
    const int held = PartsHeld();
    if (held >= 3) return;
    LinkScene();
    armyBarrelChick* chick = abc.get();
    WaveSpawner* spawner = ws.get();
    if (!chick || !spawner) return;
    // The count held is also the index of the next part: with one part held, p[1], the second, is
    // shown.
    if (held < static_cast<int>(chick->p.size()))
        if (GameObject* part = chick->p[static_cast<std::size_t>(held)].get()) part->SetActive(true);
    // The spots with nothing on them (a level's spots have no barrels; their slots may not exist).
    std::vector<int> free;
    slotForRandomChoose.clear();
    for (std::size_t i = 0; i < spawner->barrelPointsTnt.size(); ++i) {
        const bool taken = i < spawner->barrelInfiniteSpawn.size() && spawner->barrelInfiniteSpawn[i];
        if (taken || !spawner->barrelPointsTnt[i]) continue;
        // free and slotForRandomChoose grow together, so one pick serves both. With four spots and
        // spot 1 taken, free is {0, 2, 3}; pick 1 then means spot 2 and the second stored
        // position.
        free.push_back(static_cast<int>(i));
        slotForRandomChoose.push_back(spawner->barrelPointsTnt[i]->transform().position());
    }
    num = static_cast<int>(free.size());
    if (free.empty()) return;
    const int pick = Random::Range(0, num - 1);
    const int spot = free[static_cast<std::size_t>(pick)];
    keepNumPosOfArray = spot;
    pos = slotForRandomChoose[static_cast<std::size_t>(pick)];
    if (static_cast<std::size_t>(spot) < lights.size())
        ShowChild(lights[static_cast<std::size_t>(spot)].get(), 0, false);
    // An earlier sequence left running would go on blinking its own spot and, at its end, could
    // send the new chicken down too soon.
    StopSequence(lightSeq_);
    lightSeq_ = StartSequence(LightSequence(spot));
    target = pos;
    targetDown = pos + Vector3::down * kHideDepth;
    GameObject* army = chick->gameObject();
    army->transform().SetPosition(targetDown);
    // The spawner's list of occupants can be shorter than its list of spots, so it is grown before
    // the write below. That write marks the spot as taken until FreeSpot clears it.
    if (spawner->barrelInfiniteSpawn.size() < spawner->barrelPointsTnt.size())
        spawner->barrelInfiniteSpawn.resize(spawner->barrelPointsTnt.size());
    spawner->barrelInfiniteSpawn[static_cast<std::size_t>(spot)] = army;
    army->SetActive(true);
    if (const Camera* cam = Camera::main()) {
        Vector3 look = cam->transform().position();
        // Aiming at a point of its own height turns the chicken about the vertical axis without
        // tilting it, even though it is still below ground here.
        look.y = army->transform().position().y;
        army->transform().LookAt(look);
    }
    Play(jingle2);
    riseChick = true;
    StartSequence(CoolOff());
}

// Holds off further chickens after one has come up. If a hand-over or the bonus is in progress
// when the wait ends, the flag stays up and StopBonusGL clears it instead.
Sequence ArmyBarrelChickController::CoolOff() {
    coolOff = true;
    co_await Wait(static_cast<float>(Random::Range(30, 79)));
    // The hand-over and the bonus launcher keep their own cool-off.
    if (!handOver_ && !gunTime) coolOff = false;
}

void ArmyBarrelChickController::SetLight(int spot, bool on) {
    if (spot < 0 || static_cast<std::size_t>(spot) >= lights.size()) return;
    if (GameObject* light = lights[static_cast<std::size_t>(spot)].get()) light->SetActive(on);
}

// Times the chicken's visit by its light: 3 seconds steady, then ten blinks of 0.2 seconds, so it
// is sent down after about 5 seconds unless it is dead or already on its way.
Sequence ArmyBarrelChickController::LightSequence(int spot) {
    SetLight(spot, true);
    co_await Wait(3);
    for (int i = 0; i < 10; ++i) {
        SetLight(spot, false);
        co_await Wait(0.1f);
        SetLight(spot, true);
        co_await Wait(0.1f);
    }
    SetLight(spot, false);
    // The handle is dropped before ArmyChickDown, so a call to SpotLightOff from there cannot stop
    // this sequence while it is still running.
    lightSeq_ = {};
    if (armyBarrelChick* chick = abc.get(); chick && chick->alive && !chick->down) chick->ArmyChickDown();
}

void ArmyBarrelChickController::SpotLightOff() {
    // A shot chicken's light stays off: its blinking would switch it on again.
    StopSequence(lightSeq_);
    lightSeq_ = {};
    SetLight(keepNumPosOfArray, false);
    // Shows child 0 of the light again, which CheckArmyChickWave hid when the chicken took this
    // spot.
    if (keepNumPosOfArray >= 0 && static_cast<std::size_t>(keepNumPosOfArray) < lights.size())
        ShowChild(lights[static_cast<std::size_t>(keepNumPosOfArray)].get(), 0, true);
}

// Clears the spot only if the chicken is still the occupant recorded there, so something else
// placed on it since is not lost from the spawner's list.
void ArmyBarrelChickController::FreeSpot() {
    WaveSpawner* spawner = ws.get();
    if (!spawner || keepNumPosOfArray < 0) return;
    const auto i = static_cast<std::size_t>(keepNumPosOfArray);
    if (i < spawner->barrelInfiniteSpawn.size() && spawner->barrelInfiniteSpawn[i].get() == ArmyChick.get())
        spawner->barrelInfiniteSpawn[i] = Ref<GameObject>();
}

// --- Parts and the hand-over ----------------------------------------------------------------------

void ArmyBarrelChickController::RegisterPart() {
    const int held = PartsHeld();
    if (held <= 0) return;
    // With two parts held, child 2 + 2 = 4 is the second slot and lights up, while child 1, the
    // second loose part, is hidden and animParts[1] plays. A count of 0 has returned above, as it
    // would give index -1.
    ShowChild(ChildOf(UiGlIndicator.get(), 2 + held), 0, true);
    ShowChild(UiGlIndicator.get(), held - 1, false);
    if (static_cast<std::size_t>(held - 1) < animParts.size())
        if (Animator* a = animParts[static_cast<std::size_t>(held - 1)].get()) a->SetTrigger("squish");
    Play(gunPartUISound);
    Player* player = ThePlayer();
    if (held == 3 && player && !player->playerAliveNot && !handOver_) StartSequence(HandOver());
}

// A second way into the hand-over, driven by the saved count rather than by a new part. The
// gunTime test matters because glParts still reads 3 while the bonus runs; without it the
// hand-over would start again.
void ArmyBarrelChickController::CheckIfCanBonusGun() {
    if (bonus && !boss && !dead && PartsHeld() == 3 && !handOver_ && !gunTime) StartSequence(HandOver());
}

Sequence ArmyBarrelChickController::HandOver() {
    handOver_ = true;
    coolOff = true;
    // The player may die or the round may end during this pause, so both are tested again before
    // game time is stopped.
    co_await Wait(0.7f);
    Player* player = ThePlayer();
    if (!player || player->playerAliveNot || dead) {
        // The three parts stay saved; the next round starts with two.
        handOver_ = false;
        co_return;
    }
    Show(coverEverythingObj, true);
    Show(shootBtnObj, false);
    // From here until StartBonusGL sets the scale back to 1, progress depends on unscaled time and
    // real-time waits; a step that used deltaTime would stand still.
    Time::SetTimeScale(0);
    for (auto& m : muz)
        Show(m, false);
    Play(uiCenterSound, 0.8f, 1.1f);
    player->FireRelease();
    player->allWepOff = true;
    player->SetWeapon();
    player->gunType = 3;
    player->EnableDisableWeps(true, true);
    // Where the display's centre lands at the screen's centre, in its parent's units.
    displayGoal_ = UiGlIndicator_OriginPoint;
    if (RectTransform* r = RectOf(UiGlIndicator); r && r->hasLayout())
        if (RectTransform* centre = RectOf(centerUIPartsTarget); centre && centre->hasLayout()) {
            const Rect from = r->screenRect(), to = centre->screenRect();
            // Screen pixels per unit of the parent, with the display's own scale divided out. A
            // display 300 pixels wide with a 100 unit rect at scale 1.5 gives 300 / 150 = 2, so a
            // gap of 400 pixels becomes a move of 200 units. The vertical part is subtracted
            // because the two coordinate systems run in opposite directions.
            const float ppu = r->rect().width > 0
                                  ? from.width / (r->rect().width * UiGlIndicator->transform().localScale().x)
                                  : 1;
            const float dx = (to.x + to.width / 2) - (from.x + from.width / 2);
            const float dy = (to.y + to.height / 2) - (from.y + from.height / 2);
            displayGoal_ = Vector3(r->anchoredPosition.x + dx / ppu, r->anchoredPosition.y - dy / ppu, 0);
        }
    moveUiToCenter = true;
}

void ArmyBarrelChickController::MoveDisplay(float dt) {
    RectTransform* r = RectOf(UiGlIndicator);
    if (!r) {
        moveUiToCenter = false;
        return;
    }
    const Vector3 at(r->anchoredPosition.x, r->anchoredPosition.y, 0);
    const Vector3 next = Vector3::MoveTowards(at, displayGoal_, kDisplaySpeed * dt);
    r->anchoredPosition = Vector2(next.x, next.y);
    Transform& t = UiGlIndicator->transform();
    // Covers a share of the remaining growth per frame: at 0.016 seconds that is 0.048 of it. The
    // clamp keeps a very long frame from overshooting the final scale.
    t.SetLocalScale(
        Vector3::Lerp(t.localScale(), Vector3::one * kDisplayScale, std::clamp(3 * dt, 0.0f, 1.0f)));
    // The steps below run once, when the display arrives, because moveUiToCenter is cleared at the
    // end.
    if (std::abs(next.x - displayGoal_.x) >= 0.1f) return;
    if (Animator* a = UiGlIndicatorAnim.get()) a->SetTrigger("InPos");
    Play(electric);
    for (int i = 0; i < 3; ++i)
        ShowChild(UiGlIndicator.get(), i, false);
    Entries e = sm::Load();
    // The chosen weapon has to be read before the record is overwritten. weaponLent_ notes that
    // the record now differs from the player's choice, and GiveWeaponBack uses both to undo this.
    saveWepNum = e.WeaponActive;
    e.WeaponActive = 0;
    e.bonusGL = 1;
    sm::Save(e);
    weaponLent_ = true;
    if (Player* player = ThePlayer())
        if (player->crosshairImage) player->crosshairImage->SetEnabled(false);
    Show(glBonusCompleteParticle1, true);
    moveUiToCenter = false;
}

void ArmyBarrelChickController::StartNextPartComplete() {
    Show(glBonusCompleteWhiteFlash, true);
    if (GameObject* f = glBonusCompleteWhiteFlash.get())
        if (Animator* a = f->GetComponent<Animator>()) a->SetTrigger("flash");
}

// Swaps the display for the gun model. The parent is switched on first, since a child of an
// inactive object stays hidden.
void ArmyBarrelChickController::FlashPoint() {
    if (GameObject* model = fullGunModel.get()) {
        if (Transform* parent = model->transform().parent()) parent->gameObject().SetActive(true);
        ShowChild(ChildOf(model, 0), 0, true);
        model->SetActive(true);
        model->transform().SetLocalPosition(fullGunModelOriginPos);
        model->transform().SetLocalRotation(fullGunModelOriginRot);
        // Replaces the position set just above, so what remains of the origin pose is its
        // rotation.
        model->transform().SetLocalPosition(fullGunModelSidePos);
    }
    Show(UiGlIndicator, false);
}

void ArmyBarrelChickController::FlashFade() {
    Show(glBonusCompleteParticle2, true);
    StartSequence(ModelMoveLater());
}

// Waits in real time because the time scale is still 0, then hands the model to MoveModel. The
// turn starts from the angles the model has now, and the downward leg comes first.
Sequence ArmyBarrelChickController::ModelMoveLater() {
    co_await WaitRealtime(1);
    fullGunModelTransition = true;
    gunDownMove = true;
    modelUp_ = false;
    if (GameObject* model = fullGunModel.get()) v3Current = model->transform().localEulerAngles();
    Show(glBonusCompleteParticle1, false);
    Show(glBonusCompleteParticle2, false);
    co_await WaitRealtime(1);
}

void ArmyBarrelChickController::MoveModel(float dt) {
    GameObject* model = fullGunModel.get();
    // Without a model there is nothing to animate, but the bonus must still start: StartBonusGL is
    // what sets game time running again.
    if (!model) {
        fullGunModelTransition = false;
        StartBonusGL();
        return;
    }
    Transform& t = model->transform();
    // Clamping the goal to the current angle plus or minus one step moves towards it without
    // overshooting. With a goal of 50 and a step of 2, 10 becomes 12 and 49 becomes 50.
    v3Current = Vector3(
        std::clamp(fullGunModelShootRot.x, v3Current.x - kModelTurn * dt, v3Current.x + kModelTurn * dt),
        std::clamp(fullGunModelShootRot.y, v3Current.y - kModelTurn * dt, v3Current.y + kModelTurn * dt),
        std::clamp(fullGunModelShootRot.z, v3Current.z - kModelTurn * dt, v3Current.z + kModelTurn * dt));
    t.SetLocalEulerAngles(v3Current);
    // The first leg lowers the model to gunDownPos and hides a piece of it there; the following
    // frames take the second leg, up to the shooting position. The turn above runs through both.
    if (gunDownMove) {
        t.SetLocalPosition(Vector3::MoveTowards(t.localPosition(), gunDownPos, kModelDown * dt));
        if (std::abs(t.localPosition().y - gunDownPos.y) < 0.001f) {
            gunDownMove = false;
            ShowChild(ChildOf(model, 0), 0, false);
        }
        return;
    }
    t.SetLocalPosition(Vector3::MoveTowards(t.localPosition(), fullGunModelShootPos, kModelUp * dt));
    if (std::abs(t.localPosition().y - fullGunModelShootPos.y) >= 0.0001f) return;
    // The tolerance stops slightly short and the turn may not be finished, so the exact pose is
    // set here.
    t.SetLocalPosition(fullGunModelShootPos);
    t.SetLocalEulerAngles(fullGunModelShootRot);
    fullGunModelTransition = false;
    StartBonusGL();
}

// Ends the hand-over: sets up the gun, crosshair and ammo display, removes the cover and lets game
// time run again. The blast needs a pooled object and a player, and is left out if either is
// missing.
void ArmyBarrelChickController::StartBonusGL() {
    if (GunGL* gun = gunGL.get()) {
        gun->gameObject()->SetActive(true);
        gun->buttonPressed = false;
    }
    Player* player = ThePlayer();
    if (player && player->crosshairImage) player->crosshairImage->SetEnabled(true);
    if (Crosshair* c = crosshairScript.get()) {
        c->gameObject()->transform().SetLocalScale(Vector3::one * kBonusCrossScale);
        c->SetCrosshairFor(3);
    }
    Show(UiGlAmmoIndicator, true);
    for (int i = 0; i < 4; ++i)
        ShowChild(UiGlAmmoIndicator.get(), i, true);
    if (GunGL* gun = gunGL.get()) gun->StartBonus();
    Show(coverEverythingObj, false);
    if (ObjectPooler* pool = RoundContext::pool())
        if (GameObject* blast = pool->GetPooledObject(names::pool::kEnExplo); blast && player) {
            blast->transform().SetPositionAndRotation(player->transform().position() + Vector3::down * 0.5f,
                                                      transform().rotation());
            blast->SetActive(true);
            Log::Info("it explodsion");
        }
    Time::SetTimeScale(1);
    // gunTime goes up as handOver_ goes down, so CheckIfCanBonusGun stays blocked with three parts
    // still saved.
    gunTime = true;
    handOver_ = false;
    if (player) {
        player->exitZoom = true;
        player->zoom = false;
        player->powerZoom = false;
    }
    Show(shootBtnObj, true);
}

// Ends the bonus and makes the event ready for a new set: the parts go to 0, the cool-off is
// lifted, and the display returns to the place StartEvent recorded.
void ArmyBarrelChickController::StopBonusGL() {
    Entries e = sm::Load();
    e.glParts = 0;
    sm::Save(e);
    coolOff = false;
    gunTime = false;
    if (RectTransform* r = RectOf(UiGlIndicator)) {
        r->anchoredPosition = Vector2(UiGlIndicator_OriginPoint.x, UiGlIndicator_OriginPoint.y);
        UiGlIndicator->transform().SetLocalScale(UiGlIndicator_OriginScale);
    }
    Show(UiGlIndicator, true);
    for (int slot = 0; slot < 3; ++slot)
        ShowChild(ChildOf(UiGlIndicator.get(), 3 + slot), 0, false);
    // Shows the loose parts again, which RegisterPart and MoveDisplay hid.
    for (int i = 0; i < 3; ++i)
        ShowChild(UiGlIndicator.get(), i, true);
    Show(UiGlAmmoIndicator, false);
    GiveWeaponBack();
    for (auto& m : muz)
        Show(m, true);
    if (Player* player = ThePlayer()) {
        player->exitZoom = false;
        player->glWait = true;
        player->SetWeapon();
        // saveWepNum is still valid after GiveWeaponBack, which clears the loan flag and leaves
        // the number alone.
        player->gunType = saveWepNum;
        player->EnableDisableWeps(true, false);
    }
    if (GunGL* gun = gunGL.get())
        if (Animator* a = gun->modelAnim.get()) a->SetTrigger("off");
    if (Crosshair* c = crosshairScript.get()) c->SetCrosshair();
    PlayHandleSound(true);
    StartSequence(EndSounds());
}

// The bonus's end, the round's end and the destruction of this object can each call this. The flag
// lets the first call restore the record and makes later ones do nothing, so a weapon chosen since
// is not overwritten.
void ArmyBarrelChickController::GiveWeaponBack() {
    if (!weaponLent_) return;
    weaponLent_ = false;
    Entries e = sm::Load();
    e.bonusGL = 0;
    e.WeaponActive = saveWepNum;
    sm::Save(e);
}

Sequence ArmyBarrelChickController::EndSounds() {
    co_await Wait(0.5f);
    if (AudioSource* s = cs.get()) {
        if (looseSound) s->PlayOneShot(looseSound);
        co_await Wait(0.6f);
        s->Stop();
    }
}

void ArmyBarrelChickController::MarkRoundEnded() {
    // This blocks new chickens and hand-overs, and also makes a HandOver that is still in its
    // opening pause give up.
    dead = true;
    // The round is over before the bonus launcher's last grenade: the record's weapon is the
    // chosen one again and no bonus is in hand.
    GiveWeaponBack();
}

// Hiding covers both displays, since either may be up. Showing picks one by phase: the ammo
// display while the launcher is in use, otherwise the parts.
void ArmyBarrelChickController::ShowIndicators(bool on) {
    if (!on) {
        Show(UiGlIndicator, false);
        Show(UiGlAmmoIndicator, false);
        return;
    }
    if (!bonus || boss) return;
    if (gunTime)
        Show(UiGlAmmoIndicator, true);
    else
        Show(UiGlIndicator, true);
}

}  // namespace pb
