#include "round/Player.h"

#include <algorithm>
#include <vector>

#include "persist/UpgradeMinimums.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Handheld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/LauncherEvent.h"
#include "round/AimInput.h"
#include "round/BossLink.h"
#include "round/GameNames.h"
#include "round/HitMarkers.h"
#include "round/HitReceiver.h"
#include "round/Money.h"
#include "round/RoundContext.h"
#include "round/RoundPause.h"
#include "round/ScopedWeapon.h"
#include "round/SlowMoMeter.h"
#include "round/WaveSpawner.h"
#include "round/Weapon.h"

namespace pb {

int Player::aliveCountE1 = 0;
int Player::aliveCountE2 = 0;
int Player::aliveCountE3 = 0;
int Player::aliveCountE4 = 0;
int Player::coinGoing = 0;

namespace {

constexpr float kPunchVolume = 0.7f;
constexpr const char* kChickGroup = "ChickSFX";
constexpr int kLostMarks = 8;         // children 0..7 of the health display
constexpr int kExtraMarkFirst = 8;    // child 8: the 4th health, child 9: the 5th
constexpr int kVideoFormChild = 2;    // the revive button's form that asks for a video
constexpr int kNoVideoFormChild = 5;  // the form that revives at once
constexpr float kPulsePeak = 1.1f;    // the shotgun crosshair's scale a double shot swells it towards
constexpr float kPulseRest = 0.6f;    // and the scale it shrinks back to

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}

void ShowChild(const Ref<GameObject>& parent, int index, bool on) {
    if (!parent) return;
    if (Transform* child = parent->transform().GetChild(index)) child->gameObject().SetActive(on);
}

bool IsRunning(SequenceHandle handle) {
    if (!handle) return false;
    Engine* engine = Engine::Current();
    SequenceState* s = engine ? engine->FindSequence(handle.id) : nullptr;
    return s && !s->finished;
}

/// The level the chicken group has when sound is on, as the mixer file sets it.
float ChickSoundOnDb() {
    if (Engine* engine = Engine::Current())
        for (const auto& p : engine->System<AudioSystem>().mixer().parameters())
            if (p.name == kChickGroup) return p.defaultDb;
    return 6.0f;
}

}  // namespace

void Player::Fields(Reflect<Player>& r) {
    r.Field("strikes", &Player::strikes)
        .Field("maxHealth", &Player::maxHealth)
        .Field("cantHit", &Player::cantHit)
        .Field("dead", &Player::dead)
        .Field("playerAliveNot", &Player::playerAliveNot)
        .Field("revived", &Player::revived)
        .Field("failedReviveOnce", &Player::failedReviveOnce)
        .Field("isBossPlayer", &Player::isBossPlayer)
        .Field("gunType", &Player::gunType)
        .Field("allWepOff", &Player::allWepOff)
        .Field("glWait", &Player::glWait)
        .Field("exitZoom", &Player::exitZoom)
        .Field("zoom", &Player::zoom)
        .Field("powerZoom", &Player::powerZoom)
        .Field("originRotation", &Player::originRotation)
        .Field("originPosition", &Player::originPosition)
        .Field("chickTargetOriginPosition", &Player::chickTargetOriginPosition)
        .Field("randAngle", &Player::randAngle_)
        .Field("X", &Player::X)
        .Field("shootButton", &Player::shootButton)
        .Field("chiBombButton", &Player::chiBombButton)
        .Field("freBombButton", &Player::freBombButton)
        .Field("caliButton", &Player::caliButton)
        .Field("touchButon", &Player::touchButon)
        .Field("puseButtonObj", &Player::puseButtonObj)
        .Field("reviveButton", &Player::reviveButton)
        .Field("reviveCountdown", &Player::reviveCountdown)
        .Field("reviveFlashBg", &Player::reviveFlashBg)
        .Field("reviveExplosion", &Player::reviveExplosion)
        .Field("dm", &Player::dm)
        .Field("Flash", &Player::Flash)
        .Needed()
        .Triggers({"FlashTrig", "FlashFinalTrig", "RevertFinalTrig"})
        .Field("CrossHairFlash", &Player::CrossHairFlash)
        .Field("punchSource", &Player::punchSource)
        .Needed()
        .Field("dingSource", &Player::dingSource)
        .Field("zoomSource", &Player::zoomSource)
        .Field("mc", &Player::mc)
        .Field("gunSN", &Player::gunSN)
        .Field("smm", &Player::smm)
        .Field("zoomNormal", &Player::zoomNormal)
        .Field("zoomPower", &Player::zoomPower)
        .Field("zoomPowerDown", &Player::zoomPowerDown)
        .Field("punch", &Player::punch)
        .Needed()
        .Field("ding", &Player::ding)
        .Needed()
        .Field("punchPlayer", &Player::punchPlayer)
        .Needed()
        .Field("flatline", &Player::flatline)
        .Field("chickTargeter", &Player::chickTargeter)
        .Field("deadTarget", &Player::deadTarget)
        .Field("deadDownTarget", &Player::deadDownTarget)
        .Field("ws", &Player::ws)
        .Field("mon", &Player::mon)
        .Field("ps", &Player::ps)
        .Field("cross", &Player::cross)
        .Field("gunMG", &Player::gunMG)
        .Field("gyro", &Player::gyro)
        .Field("crosshairImage", &Player::crosshairImage)
        .Field("CrosshairObj", &Player::CrosshairObj)
        .Method("PlayPunch", &Player::PlayPunch)
        .Method("FirePress", &Player::FirePress)
        .Method("FireRelease", &Player::FireRelease)
        .Method("DoubleShotPressed", &Player::DoubleShotPressed)
        .Method("ResetAfterPause", &Player::ResetAfterPause)
        .Method("ZoomPressedDownNormal", &Player::ZoomPressedDownNormal)
        .Method("ZoomPressedUpNormal", &Player::ZoomPressedUpNormal)
        .Method("ZoomPressedDownPower", &Player::ZoomPressedDownPower)
        .Method("UpdateHealth", &Player::UpdateHealth)
        .Method("SetWeapon", &Player::SetWeapon)
        .Method("EnableDisableWeps", &Player::EnableDisableWeps)
        .Method("LastStrike", &Player::LastStrike)
        .Method("FailedRevive", &Player::FailedRevive)
        .Method("StopCountdown", &Player::StopCountdown)
        .Method("WipeBoard", &Player::WipeBoard)
        .Method("PlayerShowGameStuffAgain", &Player::PlayerShowGameStuffAgain)
        .Method("DoDeadStuff", &Player::DoDeadStuff);
}

BoxCollider* Player::triggerVolume() const {
    return col_.get();
}
bool Player::invincibilityRunning() const {
    return IsRunning(invincibility_);
}
bool Player::countdownRunning() const {
    return IsRunning(countdown_);
}

// --- Set-up ----------------------------------------------------------------------------------

void Player::Awake() {
    RoundContext::Join(*this);
    // The tutorial screen's end makes the player hittable again.
    if (RoundEvents* events = RoundContext::events())
        events->fireTutorialScreen.Listen(*this, [this](bool open) {
            if (!open) cantHit = false;
        });
}

void Player::Start() {
    col_ = GetComponent<BoxCollider>();
    if (!col_)
        Log::Warning("Player on " + gameObject()->Path() + " has no BoxCollider: nothing can reach it");
    const Entries e = sm::Load();
    maxHealth = std::max(kMinHealth, e.hNew);
    LinkScene();
    RefreshHealthMarks();
    if (chickTargeter) chickTargetOriginPosition = chickTargeter->transform().position();
    WireFireButton();
    // A death mutes the chicken sounds; a new round starts with them as the settings say.
    AudioMixer::SetFloat(kChickGroup, e.soundOff == 1 ? AudioMixer::kSilentDb : ChickSoundOnDb());
}

void Player::LinkScene() {
    if (!ws) ws = RoundContext::controller();
    if (!mon) mon = RoundContext::money();
    if (!gunMG) gunMG = WeaponOfNumber(0);
    if (!gyro) gyro = AimOfKind(static_cast<int>(AimInput::Kind::Gyroscope));
    if (!dm && ws) dm = ws->deathMenuObj;
    LinkZoom();
    if (!ws) Log::Warning("Player: no round controller in the scene; the win sequence is not held");
    if (!mon) Log::Warning("Player: no coin counter in the scene; a lost round banks nothing");
}

void Player::WireFireButton() {
    if (!shootButton) return;
    auto* button = shootButton->GetComponent<Button>();
    if (!button) {
        Log::Warning("Player: the fire button " + shootButton->Path() + " has no Button");
        return;
    }
    Ref<Player> self(this);
    button->AddPointerDownListener([self] {
        if (Player* p = self.get()) p->FirePress();
    });
    button->AddPointerUpListener([self] {
        if (Player* p = self.get()) p->FireRelease();
    });
}

void Player::Update() {
    // Mend: a hit while the machine-gun tutorial listens leaves `cantHit` set when its 3 s are up
    // (the tutorial clears it). When the tutorial ends through the gun's own 0.5 s hold, nothing
    // would: so once listening stops and no invincibility timer runs, the player is hittable again.
    const bool listening = gunMG && gunMG->ListensForTutorial();
    if (wasTutListening_ && !listening && cantHit && !dead && !invincibilityRunning()) cantHit = false;
    wasTutListening_ = listening;
    ShotgunCrosshairPulse();
    EaseZoom();
}

// --- Health marks -------------------------------------------------------------------------------

void Player::RefreshHealthMarks() {
    if (!X) return;
    for (int i = 0; i < kLostMarks; ++i)
        ShowChild(X, i, i < strikes);
    // hNew above 5 has no marks to show.
    ShowChild(X, kExtraMarkFirst, maxHealth >= 4);
    ShowChild(X, kExtraMarkFirst + 1, maxHealth >= 5);
}

void Player::UpdateHealth() {
    maxHealth = std::max(kMinHealth, sm::Load().hNew);
    RefreshHealthMarks();
}

// --- Hits -----------------------------------------------------------------------------------------

void Player::OnTriggerEnter(Collider& other) {
    GameObject& touched = *other.gameObject();
    const std::string& tag = touched.tag;
    if (tag == names::tag::kEnemy || tag == names::tag::kE1Head) {
        // A running chicken: it dies at once, hit or not.
        PlayHitSound();
        KillTouching(touched);
        if (!Strike()) return;
        if (strikes == maxHealth)
            LastStrike(true);
        else if (Flash)
            Flash->SetTrigger("FlashTrig");
        return;
    }
    const bool jumper = tag == names::tag::kEnemy2, big = tag == names::tag::kEnemy4;
    if (!jumper && !big && tag != names::tag::kBossLaser && tag != names::tag::kBeakHitBox) return;
    PlayHitSound();
    if (jumper || big) KillTouching(touched);
    if (Strike() && Flash) Flash->SetTrigger("FlashTrig");
    // `dead`: a second collider of the same enemy in the same physics step must not start a
    // second death (the trigger volume is already off, but the step's callbacks are collected).
    if (strikes == maxHealth && !dead) LastStrike(true);
}

bool Player::Strike() {
    if (cantHit || dead) return false;
    cantHit = true;
    StopSequence(invincibility_);
    invincibility_ = StartSequence(HitInvincibility());
    ++strikes;
    ShowChild(X, strikes - 1, true);
    return true;
}

void Player::KillTouching(GameObject& touched) {
    // The hit target sits on the enemy's root; the collider may be a part below it (the head).
    if (HitReceiver* target = touched.GetComponentInParent<HitReceiver>()) target->QuickDie(true);
}

void Player::PlayHitSound() {
    if (punchSource && punchPlayer) punchSource->PlayOneShot(punchPlayer);
}

Sequence Player::HitInvincibility() {
    Handheld::Vibrate();
    SetCrossFlash(true);
    co_await Wait(kHitInvincibleSeconds);
    SetCrossFlash(false);
    // While the machine-gun tutorial listens it stays set; the tutorial clears it (see Update).
    if (!(gunMG && gunMG->ListensForTutorial())) cantHit = false;
}

void Player::SetCrossFlash(bool on) {
    if (CrossHairFlash) CrossHairFlash->SetBool("CrossFlashBool", on);
}

// --- Death ------------------------------------------------------------------------------------------

void Player::LastStrike(bool revive) {
    if (RoundEvents* events = RoundContext::events()) events->playerDied.Raise(!revived);
    if (revive) {
        DoDeadStuff();
        return;
    }
    if (mon) mon->AddMoneyDrop();
    if (dm) {
        if (dm->activeSelf())
            Log::Warning("Player: the end-of-round screen " + dm->Path() + " was already shown");
        dm->SetActive(true);
    } else {
        Log::Warning("Player: no end-of-round screen (dm) to show");
    }
}

void Player::DoDeadStuff() {
    dead = true;
    // The hit's 3 s end with the death: running on, they would switch the crosshair flash and
    // `cantHit` off in the middle of a revive's 4 s.
    StopSequence(invincibility_);
    invincibility_ = {};
    if (punchSource && flatline) punchSource->PlayOneShot(flatline);
    if (chickTargeter && deadTarget)
        chickTargeter->transform().SetPosition(deadTarget->transform().position());
    if (col_) col_->SetEnabled(false);
    float db = 0;
    if (AudioMixer::GetFloat(kChickGroup, db) && db > AudioMixer::kSilentDb) chickSoundDb_ = db;
    AudioMixer::SetFloat(kChickGroup, AudioMixer::kSilentDb);
    if (Flash) {
        // A hit flash set in the same moment would play over the final flash.
        Flash->ResetTrigger("FlashTrig");
        Flash->SetTrigger("FlashFinalTrig");
    }
    StopSequence(fall_);
    fall_ = StartSequence(Fall());
    FireRelease();
    Show(shootButton, false);
    Show(chiBombButton, false);
    Show(freBombButton, false);
    Show(caliButton, false);
    SlowMotionOffAtDeath();
    if (gyro) gyro->SetEnabled(false);
    SetCrossFlash(false);
    cantHit = false;
}

Sequence Player::Fall() {
    if (isBossPlayer)
        if (BossLink* boss = BossLink::Find()) boss->PlayerDied();
    EnableDisableWeps(false, false);
    playerAliveNot = true;
    if (LauncherEvent* event = LauncherEvent::Live(); event && sm::Load().WeaponActive != 3)
        event->ShowIndicators(false);
    if (crosshairImage) crosshairImage->SetEnabled(false);
    SetTouchLook(false);
    Show(touchButon, false);
    Show(puseButtonObj, false);
    randAngle_ = Random::Range(-90, -71);
    co_await NextFrame{};

    originRotation = transform().rotation();
    originPosition = transform().position();
    float t = 0;
    while (true) {
        t += 3.0f * Time::deltaTime();
        transform().SetRotation(originRotation * Quaternion::Euler(0, 0, std::min(t, 1.0f) * randAngle_));
        if (deadDownTarget)
            transform().SetPosition(Vector3::MoveTowards(transform().position(),
                                                         deadDownTarget->transform().position(), 1.5f * t));
        if (t >= 1) break;
        co_await NextFrame{};
    }

    if (revived) {
        // Second death: no offer.
        co_await Wait(kLostDelaySeconds);
        LastStrike(false);
        co_return;
    }
    if (ps)
        ps->JustPause();
    else
        Time::SetTimeScale(0);
    // The clip recorder's hold arrives with clip recording.
    Show(reviveButton, true);
    ShowChild(reviveButton, kVideoFormChild, false);
    ShowChild(reviveButton, kNoVideoFormChild, true);
    StopSequence(countdown_);
    countdown_ = StartSequence(ReviveCountdown());
}

Sequence Player::ReviveCountdown() {
    auto show = [this](const char* number) {
        if (reviveCountdown) reviveCountdown->text = number;
    };
    show("4");
    co_await WaitRealtime(0.5f);
    show("3");
    co_await WaitRealtime(1.0f);
    show("2");
    co_await WaitRealtime(1.0f);
    show("1");
    co_await WaitRealtime(1.0f);
    if (!revived) FailedRevive();
}

void Player::StopCountdown() {
    StopSequence(countdown_);
    countdown_ = {};
}

void Player::FailedRevive() {
    if (failedReviveOnce) return;
    failedReviveOnce = true;
    StopCountdown();
    // The refusal click (interface sound 2) arrives with the interface sounds.
    if (ps)
        ps->EndJustPause();
    else
        Time::SetTimeScale(1);
    // The clip recorder's hold arrives with clip recording.
    Show(reviveButton, false);
    Show(reviveFlashBg, false);
    if (crosshairImage) crosshairImage->SetEnabled(false);
    ChickSoundBack();
    StartSequence(LoseAfterDelay());
}

Sequence Player::LoseAfterDelay() {
    co_await Wait(kLostDelaySeconds);
    LastStrike(false);
}

void Player::ChickSoundBack() {
    AudioMixer::SetFloat(kChickGroup, sm::Load().soundOff == 1 ? AudioMixer::kSilentDb : chickSoundDb_);
}

// --- Revive -----------------------------------------------------------------------------------------

void Player::WipeBoard() {
    if (!reviveExplosion) return;
    // Shown again from the start, so its burst plays.
    reviveExplosion->SetActive(false);
    reviveExplosion->SetActive(true);
}

void Player::PlayerShowGameStuffAgain() {
    if (RoundEvents* events = RoundContext::events()) events->playerRevived.Raise();
    EnableDisableWeps(true, false);
    playerAliveNot = false;
    if (LauncherEvent* event = LauncherEvent::Live()) {
        event->CheckIfCanBonusGun();
        if (sm::Load().WeaponActive != 3) event->ShowIndicators(true);
    }
    if (crosshairImage) crosshairImage->SetEnabled(true);
    maxHealth += 1;
    RefreshHealthMarks();
    dead = false;
    if (col_) col_->SetEnabled(true);
    Show(shootButton, true);
    Show(chiBombButton, true);
    Show(freBombButton, true);
    Show(puseButtonObj, true);
    Show(reviveFlashBg, false);
    // The recorder's hold arrives with its system.
    SetSlowMoSound(true);
    ChickSoundBack();
    if (Flash) Flash->SetTrigger("RevertFinalTrig");
    StopSequence(fall_);
    fall_ = {};
    transform().SetPositionAndRotation(originPosition, originRotation);
    if (chickTargeter) chickTargeter->transform().SetPosition(chickTargetOriginPosition);
    if (sm::Load().Joy == 1) {
        Show(touchButon, true);
        SetTouchLook(true);
    } else {
        if (gyro) gyro->SetEnabled(true);
        Show(caliButton, true);
    }
    cantHit = true;
    StopSequence(invincibility_);
    invincibility_ = StartSequence(ReviveInvincibility());
    if (Flash) Flash->SetTrigger("FlashTrig");
    if (ps)
        ps->EndJustPause();
    else
        Time::SetTimeScale(1);
}

Sequence Player::ReviveInvincibility() {
    SetCrossFlash(true);
    co_await Wait(kReviveInvincibleSeconds);
    SetCrossFlash(false);
    SetSlowMoSound(false);
    cantHit = false;
}

void Player::SetTouchLook(bool on) {
    // Touch aiming's look controller sits on the camera (this object) or above it.
    if (AimInput* look = AimOfKind(static_cast<int>(AimInput::Kind::Touch))) look->SetEnabled(on);
}

AimInput* Player::AimOfKind(int kind) const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (AimInput* aim : t->gameObject().GetComponents<AimInput>())
            if (static_cast<int>(aim->AimKind()) == kind) return aim;
    return nullptr;
}

// --- Weapons ----------------------------------------------------------------------------------------

void Player::LogUnbuiltWeapon(int weapon) {
    if (unbuiltWeaponLogged_) return;
    unbuiltWeaponLogged_ = true;
    Log::Info("Player: weapon " + std::to_string(weapon) + " is not built yet; the machine gun is used");
}

Weapon* Player::WeaponOfNumber(int number) const {
    if (Weapon* mg = gunMG.get(); mg && mg->WeaponNumber() == number) return mg;
    for (Weapon* w : GetComponentsInChildren<Weapon>(true))
        if (w->WeaponNumber() == number) return w;
    return nullptr;
}

Weapon* Player::WeaponInHand() {
    if (Weapon* w = WeaponOfNumber(gunType)) return w;
    // The weapons not built yet fire the machine gun (a rig without a gun fires nothing).
    if (gunType != 0) LogUnbuiltWeapon(gunType);
    return gunMG.get();
}

void Player::FirePress() {
    if (dead) return;
    if (Weapon* w = WeaponInHand()) w->FirePress();
}

void Player::FireRelease() {
    if (Weapon* w = WeaponInHand()) w->FireRelease();
}

void Player::DoubleShotPressed() {
    zoom = true;
}

GameObject* Player::ScaledCrosshair() const {
    if (GameObject* c = CrosshairObj.get()) return c;
    return crosshairImage ? crosshairImage->gameObject() : nullptr;
}

void Player::ShotgunCrosshairPulse() {
    // With the shotgun in hand a double shot swells the crosshair past 1 (while `zoom` is set),
    // then it shrinks back to the shotgun's 0.6. Only while the game time runs; with `exitZoom`
    // (the army-chicken event's launcher) whatever the weapon, to bring the view back.
    if ((gunType != 2 && !exitZoom) || Time::timeScale() == 0) return;
    GameObject* crosshair = ScaledCrosshair();
    if (!crosshair) return;
    Transform& t = crosshair->transform();
    const float dt = Time::deltaTime();
    if (!zoom)
        t.SetLocalScale(Vector3::Lerp(t.localScale(), Vector3::one * kPulseRest, 5.0f * dt));
    else if (t.localScale().x <= 1)
        t.SetLocalScale(Vector3::Lerp(t.localScale(), Vector3::one * kPulsePeak, 8.0f * dt));
    else
        zoom = false;
}

void Player::ResetAfterPause() {
    if (Weapon* w = WeaponInHand()) w->FireRelease();
    if (gunType == kRifleNumber) ZoomPressedUpNormal();  // a power zoom keeps its scoped crosshair
}

void Player::EnableDisableWeps(bool on, bool turnOthersOff) {
    // The grenade launcher has no controls of its own: with `turnOthersOff` it hides the others'.
    Weapon* inHand = WeaponOfNumber(gunType);
    if (turnOthersOff)
        for (Weapon* w : GetComponentsInChildren<Weapon>(true))
            if (w != inHand) w->ShowControls(false);
    if (inHand) inHand->ShowControls(on);
}

void Player::SetWeapon() {
    // Every weapon's object below the camera (never the player's own object).
    std::vector<Weapon*> weapons = GetComponentsInChildren<Weapon>(true);
    if (Weapon* mg = gunMG.get(); mg && std::find(weapons.begin(), weapons.end(), mg) == weapons.end())
        weapons.push_back(mg);
    auto show = [&](Weapon* w, bool on) {
        if (GameObject* o = w->gameObject(); o && o != gameObject()) o->SetActive(on);
    };
    if (allWepOff) {
        for (Weapon* w : weapons)
            show(w, false);
    } else {
        int chosen = sm::Load().WeaponActive;
        if (chosen != 3) {
            // The grenade launcher (3) changes nothing here; an unbuilt or unknown number shows
            // the machine gun.
            if (chosen != 0 && !WeaponOfNumber(chosen)) {
                LogUnbuiltWeapon(chosen);
                chosen = 0;
            }
            for (Weapon* w : weapons) {
                const int n = w->WeaponNumber();
                if (n == 3 && glWait) continue;
                show(w, n == chosen);
            }
        }
    }
    Entries e = sm::Load();
    if (UpgradeMinimums::Raise(e)) sm::Save(e);
    allWepOff = false;
}

void Player::PlayPunch() {
    if (punchSource && punch) punchSource->PlayOneShot(punch, kPunchVolume);
    if (dingSource && ding) dingSource->PlayOneShot(ding, kPunchVolume);
}

}  // namespace pb
