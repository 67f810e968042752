/*
 * Drives the boss fight through sequences, animation events and Update, which share one set of
 * flags. An idle sequence picks an attack and fires its animator trigger; the clip's events then
 * run the attack and start the next idle, so a break in that chain would leave the boss standing.
 * Hits lower the health, and crossing a threshold cuts the attack short with a hurt clip, whose
 * events choose the way on. Start must run before SetStart, which fills the health and opens the
 * fight. The waits a hurt must cancel are kept in handles.
 */
#include "boss/EnemyBossController.h"

#include <algorithm>
#include <string>

#include "boss/BossEnvironmentController.h"
#include "boss/EffectTimeControllerScript.h"
#include "enemies/Enemy3Controller.h"
#include "enemies/Target.h"
#include "enemies/TargetE2.h"
#include "enemies/tntScript.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ReflectedCall.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "round/GameNames.h"
#include "round/RoundContext.h"
#include "round/RoundEvents.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
// The intro's beats.
constexpr float kIntroFirstBok = 1.32f;
constexpr float kIntroStretch = 3.5f;
constexpr float kIntroToIdle = 1.5f;
// The idle after a normal vomit waits this much longer (the wave spike runs).
constexpr float kSpikeExtra = 11.0f;
constexpr float kVomitCooldown = 40.0f;
// The laser pop-ups.
constexpr float kRiseTop = -36.0f;
// The band in which a boss with an interrupted laser counts as hanging. kRiseTop lies inside it,
// so a boss hit at the top of its rise is covered too.
constexpr float kSafeLow = -50.0f;
constexpr float kSafeHigh = -33.0f;
constexpr float kSafeguardSeconds = 7.0f;
constexpr int kTiltedSpot = 3;    // this spot rises along its own up axis
constexpr int kRightEyeSpot = 2;  // this spot fires from the right eye
// The eye glow.
constexpr float kGlowTop = 1.25f;
// From 0 to kGlowTop takes about 1.25 / 0.8 = 1.6 s, and the fade back about 1.25 / 1.5 = 0.8 s.
constexpr float kGlowUp = 0.8f;
constexpr float kGlowDown = 1.5f;
// Pillars.
constexpr float kPillarFirst = 20.0f;
constexpr float kPillarBoth = 30.0f;
// Not 0, 1 or 2, so TakeDamageBoss subtracts the amount as it is, with no doubling, no spark and
// no laser interruption.
constexpr int kPillarEye = 3;
// Healing: each beaming saucer, per second, below half health.
constexpr float kHealPerSaucer = 5.0f;
// Death.
constexpr float kDeathDamage = 600.0f;
constexpr float kPunchLength = 1.0f;
constexpr float kPunchEvery = 0.1f;
constexpr float kCoinsDelay = 1.0f;
// The sky's intro.
constexpr float kSkyBlendStart = 1.0f;
constexpr float kSkyExposureStart = 0.8f;
constexpr float kSkyRotationAdd = 6.0f;
// The goal lies above kSkyExposureDone because the eased value only creeps towards it: tested
// against 1.08 itself, the fade might never end.
constexpr float kSkyExposureGoal = 1.08f;
constexpr float kSkyExposureDone = 1.06f;
constexpr float kSkyBlendDone = 0.1f;
constexpr float kSkyRate = 2.0f;
// The red hit flash, one step a frame.
constexpr float kFlashStart = 0.01f;
constexpr float kFlashStep = 0.1f;

const char* const kMusicReady = "bossReadyToPlay";
}  // namespace

void EnemyBossController::Fields(Reflect<EnemyBossController>& r) {
    r.Field("ws", &EnemyBossController::ws)
        .Field("ms", &EnemyBossController::ms)
        .Field("bEnv", &EnemyBossController::bEnv)
        .Field("etcs", &EnemyBossController::etcs)
        .Field("bossMaxHealth", &EnemyBossController::bossMaxHealth)
        .Field("bossCurrentHealth", &EnemyBossController::bossCurrentHealth)
        .Field("bossDivider", &EnemyBossController::bossDivider)
        .Field("bossLevelMultiplier", &EnemyBossController::bossLevelMultiplier)
        .Field("mat", &EnemyBossController::mat)
        .Field("parentObj", &EnemyBossController::parentObj)
        .Field("SmackL", &EnemyBossController::SmackL)
        .Field("SmackR", &EnemyBossController::SmackR)
        .Field("alive", &EnemyBossController::alive)
        .Field("fadeInTime2", &EnemyBossController::fadeInTime2)
        .Field("fadeOutTime2", &EnemyBossController::fadeOutTime2)
        .Field("rend", &EnemyBossController::rend)
        .Field("nextFlash", &EnemyBossController::nextFlash)
        .Field("bossBarSlider", &EnemyBossController::bossBarSlider)
        .Field("bossBarFill", &EnemyBossController::bossBarFill)
        .Field("bossBarGradient", &EnemyBossController::bossBarGradient)
        .Field("bossAnimator", &EnemyBossController::bossAnimator)
        .Triggers({"Start_Idle_Trig", "Start_IdleAlt_Trig", "A1_Trig", "A2_Trig", "A3_Trig", "Up_Laser_Trig",
                   "Loop_Laser_Trig", "End_Laser_Trig", "Hurt_Trig", "Hurt_To_Idle_Trig", "Hurt_To_A3_Trig",
                   "Hurt_To_A3Alt_Trig", "Back_To_Laser_Trig", "Dead_Trig"})
        .Field("LPAnimator", &EnemyBossController::LPAnimator)
        .Triggers({"LP_Trig", "LP_Flash_Trig"})
        .Field("RPAnimator", &EnemyBossController::RPAnimator)
        .Triggers({"RP_Trig", "RP_Flash_Trig"})
        .Field("bossSource", &EnemyBossController::bossSource)
        .Field("environSource", &EnemyBossController::environSource)
        .Field("environSource2", &EnemyBossController::environSource2)
        .Field("singleBok", &EnemyBossController::singleBok)
        .Field("stretchBok", &EnemyBossController::stretchBok)
        .Field("ufoBok", &EnemyBossController::ufoBok)
        .Field("hurtBok", &EnemyBossController::hurtBok)
        .Field("hurtMidBok", &EnemyBossController::hurtMidBok)
        .Field("eyeHurt", &EnemyBossController::eyeHurt)
        .Field("laserUpBok", &EnemyBossController::laserUpBok)
        .Field("smack", &EnemyBossController::smack)
        .Field("wingThump", &EnemyBossController::wingThump)
        .Field("peckChargeBok", &EnemyBossController::peckChargeBok)
        .Field("peckBok", &EnemyBossController::peckBok)
        .Field("punchEcho", &EnemyBossController::punchEcho)
        .Field("heliPass", &EnemyBossController::heliPass)
        .Field("deathThump", &EnemyBossController::deathThump)
        .Field("transArray", &EnemyBossController::transArray)
        .Field("randDifficultyRate", &EnemyBossController::randDifficultyRate)
        .Field("lvlChangeCooldown", &EnemyBossController::lvlChangeCooldown)
        .Field("eyeShotFreezeLaser", &EnemyBossController::eyeShotFreezeLaser)
        .Field("eyeShotJustHitBoss", &EnemyBossController::eyeShotJustHitBoss)
        .Field("hurtTypeAnimation", &EnemyBossController::hurtTypeAnimation)
        .Field("midLevelHit", &EnemyBossController::midLevelHit)
        .Field("laserTime", &EnemyBossController::laserTime)
        .Field("randAttack", &EnemyBossController::randAttack)
        .Field("wasRandAttack", &EnemyBossController::wasRandAttack)
        .Field("randAttackHolder", &EnemyBossController::randAttackHolder)
        .Field("randLaser", &EnemyBossController::randLaser)
        .Field("randLaserTotal", &EnemyBossController::randLaserTotal)
        .Field("eyeChargeTime", &EnemyBossController::eyeChargeTime)
        .Field("laserUpSpeed", &EnemyBossController::laserUpSpeed)
        .Field("laserUp", &EnemyBossController::laserUp)
        .Field("dontRunLaserOnFinal", &EnemyBossController::dontRunLaserOnFinal)
        .Field("effectTrigger", &EnemyBossController::effectTrigger)
        .Field("sparkEffectObj", &EnemyBossController::sparkEffectObj)
        .Field("sparkSys", &EnemyBossController::sparkSys)
        .Field("vomSys", &EnemyBossController::vomSys)
        .Field("vomAltSys", &EnemyBossController::vomAltSys)
        .Field("healthPlusSys", &EnemyBossController::healthPlusSys)
        .Field("thumpL", &EnemyBossController::thumpL)
        .Field("thumpR", &EnemyBossController::thumpR)
        .Field("waitForWaveSpike", &EnemyBossController::waitForWaveSpike)
        .Field("skyChange", &EnemyBossController::skyChange)
        .Field("skyExposure", &EnemyBossController::skyExposure)
        .Field("defaultPos", &EnemyBossController::defaultPos)
        .Field("defaultRot", &EnemyBossController::defaultRot)
        .Field("emission", &EnemyBossController::emission)
        .Field("eyeColorUp", &EnemyBossController::eyeColorUp)
        .Field("peckSpeed", &EnemyBossController::peckSpeed)
        .Field("wingCount", &EnemyBossController::wingCount)
        .Field("tntObj", &EnemyBossController::tntObj)
        .Field("TNTSpawnPoint", &EnemyBossController::TNTSpawnPoint)
        .Field("BarrelL", &EnemyBossController::BarrelL)
        .Field("BarrelR", &EnemyBossController::BarrelR)
        .Field("beamed1", &EnemyBossController::beamed1)
        .Field("beamed2", &EnemyBossController::beamed2)
        .Field("beamed3", &EnemyBossController::beamed3)
        .Field("spikeLower", &EnemyBossController::spikeLower)
        .Field("spikeUpper", &EnemyBossController::spikeUpper)
        .Field("spikeSpeed", &EnemyBossController::spikeSpeed)
        .Field("spikeNum", &EnemyBossController::spikeNum)
        .Field("healthSpots", &EnemyBossController::healthSpots)
        .Field("ufoEffectTarget", &EnemyBossController::ufoEffectTarget)
        .Field("hiTarget", &EnemyBossController::hiTarget)
        .Field("vomWorldTargeter", &EnemyBossController::vomWorldTargeter)
        .Field("vomWorldAxis", &EnemyBossController::vomWorldAxis)
        .Field("vomSysObject", &EnemyBossController::vomSysObject)
        .Field("vomSysObjectParent", &EnemyBossController::vomSysObjectParent)
        .Field("coinsFinal", &EnemyBossController::coinsFinal)
        .Field("altVom", &EnemyBossController::altVom)
        .Field("altVomSwitch", &EnemyBossController::altVomSwitch)
        .Field("justGotMidLevelHurt", &EnemyBossController::justGotMidLevelHurt)
        .Field("tempMulti", &EnemyBossController::tempMulti)
        .Field("endPunches", &EnemyBossController::endPunches)
        .Field("rotateSkyAllowed", &EnemyBossController::rotateSkyAllowed)
        .Field("downTime", &EnemyBossController::downTime)
        .Field("playerDead", &EnemyBossController::playerDead)
        .Field("a1Repeat", &EnemyBossController::a1Repeat)
        .Field("a2Repeat", &EnemyBossController::a2Repeat)
        .Field("GLMode", &EnemyBossController::GLMode)
        .Field("normVomCounter", &EnemyBossController::normVomCounter)
        .Method("SetStart", &EnemyBossController::SetStart)
        .Method("TakeDamageBoss", &EnemyBossController::TakeDamageBoss)
        .Method("PeckAnimEvent", &EnemyBossController::PeckAnimEvent)
        .Method("LaserAnimEvent", &EnemyBossController::LaserAnimEvent)
        .Method("VomitAnimEvent", &EnemyBossController::VomitAnimEvent)
        .Method("HurtAnimEvent", &EnemyBossController::HurtAnimEvent)
        .Method("DeathAnimEvent", &EnemyBossController::DeathAnimEvent)
        .Method("EyeHit", &EnemyBossController::EyeHit)
        .Method("StartIdle", &EnemyBossController::StartIdle)
        .Method("PillarFaller", &EnemyBossController::PillarFaller)
        .Method("ufoOnOff", &EnemyBossController::ufoOnOff)
        .Method("PlayerDied", &EnemyBossController::PlayerDied);
}

// --- Small helpers --------------------------------------------------------------------------------

void EnemyBossController::Restart(SequenceHandle& handle, Sequence s) {
    // A handle names one running sequence: a second start through it must not leave the first
    // running beside it (a second idle would start a second attack).
    Stop(handle);
    // The old sequence is already stopped here, so on a disabled or inactive boss the handle stays
    // empty and nothing runs.
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    handle = StartSequence(std::move(s));
}

void EnemyBossController::Stop(SequenceHandle& handle) {
    if (handle) StopSequence(handle);
    handle = {};
}

// The pitch is set even without a clip and stays on the source; TakeDamageBoss reads it back to
// keep the eye hurt at the current pitch.
void EnemyBossController::Play(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip, float pitch,
                               float volume) const {
    AudioSource* s = source.get();
    if (!s || !s->enabled()) return;
    s->pitch = pitch;
    if (clip) s->PlayOneShot(clip, volume);
}

void EnemyBossController::Trigger(const Ref<Animator>& a, const char* name) const {
    if (Animator* an = a.get()) an->SetTrigger(name);
}

void EnemyBossController::ResetTrig(const Ref<Animator>& a, const char* name) const {
    if (Animator* an = a.get()) an->ResetTrigger(name);
}

void EnemyBossController::SetSpeed(float speed) const {
    if (Animator* a = bossAnimator.get()) a->speed = speed;
}

// Only the first renderer glows, while the hit flash tints all of them. Without an entry in mat
// the glow is skipped.
void EnemyBossController::SetEmission(float e) const {
    if (mat.empty()) return;
    if (Renderer* r = mat[0].get()) r->material().SetColor("_EmissionColor", Color::red * e);
}

// Both parameters are taken by value: they live in the coroutine's own frame across the wait,
// where a reference to a caller's temporary would dangle.
Sequence EnemyBossController::After(float seconds, std::function<void()> fn) {
    co_await Wait(seconds);
    fn();
}

void EnemyBossController::ShowFor(const Ref<GameObject>& obj, float seconds) {
    GameObject* g = obj.get();
    if (!g) return;
    g->SetActive(true);
    Ref<GameObject> keep = obj;
    StartSequence(After(seconds, [keep] {
        if (GameObject* o = keep.get()) o->SetActive(false);
    }));
}

// Local y, the measure for kRiseTop and the safeguard band. Without a parent it is 0, above all of
// those limits.
float EnemyBossController::ParentHeight() const {
    const GameObject* p = parentObj.get();
    return p ? p->transform().localPosition().y : 0.0f;
}

void EnemyBossController::MusicCall(const char* method) const {
    GameObject* m = ms.get();
    if (!m) return;
    if (Component* music = ReflectedCall::Find(m, names::partner::kMusic))
        ReflectedCall::Call(music, method, {});
}

// --- Scene entry, start, play begins ----------------------------------------------------------------

void EnemyBossController::Awake() {
    // The whole save is loaded, changed and written back, so its other entries survive. The sky
    // values are the starting points of the fades in Update; a saved rotation of 30 begins at 36.
    Entries e = sm::Load();
    e.BossMode = 1;
    e.SceneUfoActive = 1;
    if (RenderSettings* sky = RenderSettings::Active()) {
        sky->skyBlend = kSkyBlendStart;
        sky->skyExposure = kSkyExposureStart;
        sky->skyRotation = e.saveSkyRot + kSkyRotationAdd;
    }
    sm::Save(e);
}

void EnemyBossController::Start() {
    if (!ms) ms = GameObject::FindWithTag(names::tag::kMusic);
    if (!ws) ws = RoundContext::controller();
    if (WaveSpawner* round = ws.get()) {
        round->bossMode = true;
        round->ChangeThingsToInfinitMode();
        // Its wave cycle waits for level 2. Switched off only after this frame's starts: a
        // behaviour switched off before its own Start would never set its round up.
        StartSequence(SwitchRoundOff());
    }
    LinkArena();
    // From here on the value is the multiple of bossDivider at which the next level change comes.
    // SetStart adds the 1 back for its division, so running it before this line would give a
    // different bossDivider.
    bossLevelMultiplier -= 1;
    if (mat.empty() && rend) mat.push_back(rend);
    if (RoundEvents* events = RoundContext::events()) {
        // The listener holds a Ref, so a revival after the boss is gone does nothing. Clearing
        // playerDead lets an attack waiting in Idle go ahead.
        Ref<EnemyBossController> self(this);
        events->playerRevived.Listen(*gameObject(), [self] {
            if (EnemyBossController* b = self.get()) b->playerDead = false;
        });
    }
}

void EnemyBossController::LinkArena() {
    // The arena's pillars, barrel drop and storm are scene objects beside the boss, found by name.
    auto animatorOf = [](const char* name) -> Animator* {
        GameObject* g = GameObject::Find(name);
        return g ? g->GetComponent<Animator>() : nullptr;
    };
    // References set in the scene win; the search only fills empty ones. An animator not found
    // stays null, and Trigger skips it.
    if (!LPAnimator) LPAnimator = animatorOf(kLeftPillar);
    if (!RPAnimator) RPAnimator = animatorOf(kRightPillar);
    if (!TNTSpawnPoint) TNTSpawnPoint = GameObject::Find(kTntSpawnPoint);
    if (!bEnv)
        if (GameObject* g = GameObject::Find(kBossEnvironment))
            bEnv = g->GetComponent<BossEnvironmentController>();
}

void EnemyBossController::SetStart() {
    bossCurrentHealth = bossMaxHealth;
    if (!bossBarSlider)
        if (GameObject* g = GameObject::FindWithTag(names::tag::kBossHealth))
            bossBarSlider = g->GetComponent<Slider>();
    if (!bossBarFill)
        if (GameObject* g = GameObject::FindWithTag(names::tag::kBossHealthFill))
            bossBarFill = g->GetComponent<Image>();
    tempMulti = bossLevelMultiplier + 1;
    // Equal steps of health. With 1000 health and 4 levels set, Start leaves bossLevelMultiplier
    // at 3 and the step is 250, so the changes come at 750, 500, 250 and 0. A tempMulti of 0 must
    // not reach the division.
    bossDivider = tempMulti > 0 ? bossMaxHealth / tempMulti : bossMaxHealth;
    if (Slider* s = bossBarSlider.get()) {
        s->maxValue = bossMaxHealth;
        s->SetValue(bossCurrentHealth);
    }
    SetHealthBarColour();
    StartSequence(Intro());
}

void EnemyBossController::SetHealthBarColour() const {
    Image* fill = bossBarFill.get();
    if (!fill || bossBarGradient.empty()) return;
    // Clamped because a killing hit can leave the health below zero, and a negative value must not
    // reach the unsigned index below.
    const float f = bossMaxHealth > 0 ? Mathf::Clamp01(bossCurrentHealth / bossMaxHealth) : 0.0f;
    if (bossBarGradient.size() == 1) {
        fill->color = bossBarGradient[0];
        return;
    }
    const float at = f * static_cast<float>(bossBarGradient.size() - 1);
    // With three colours, 75% health gives at = 1.5: index 1, halfway to colour 2. Full health
    // gives at = 2, and the cap holds the index at 1 so that i + 1 stays inside the list.
    const std::size_t i = std::min(static_cast<std::size_t>(at), bossBarGradient.size() - 2);
    fill->color = Color::Lerp(bossBarGradient[i], bossBarGradient[i + 1], at - static_cast<float>(i));
}

Sequence EnemyBossController::SwitchRoundOff() {
    co_await NextFrame{};
    if (WaveSpawner* round = ws.get()) round->SetEnabled(false);
}

Sequence EnemyBossController::Intro() {
    // Weapon 3 sets GLMode, in which body hits can also break the laser charge, not just eye hits.
    if (sm::Load().WeaponActive == 3) GLMode = true;
    co_await Wait(kIntroFirstBok);
    Play(bossSource, singleBok, 1, 1);
    co_await Wait(kIntroStretch);
    Play(bossSource, stretchBok, 1, 1);
    // The sky and the music start 4.82 s after SetStart, the first idle at 6.32 s.
    skyChange = skyExposure = true;
    if (GameObject* m = ms.get())
        if (Component* music = ReflectedCall::Find(m, names::partner::kMusic))
            if (bool* ready = ReflectedCall::BoolField(music, kMusicReady)) *ready = true;
    MusicCall("CheckStartMusic");
    co_await Wait(kIntroToIdle);
    Trigger(bossAnimator, Random::Range(0, 1) == 0 ? "Start_Idle_Trig" : "Start_IdleAlt_Trig");
    StartIdle();
}

// --- Idle and attacks -------------------------------------------------------------------------------

void EnemyBossController::DrawLevelValues() {
    // The boss's pace by level: idle seconds (drawn between the bounds), peck charge speed, laser
    // freeze and eye charge, and the wave spike its vomit sets off (level 3 leaves it as it is).
    struct Row {
        float idleLo, idleHi, peck, laser;
        int charge;
        bool spike;
        float lower, upper, speed;
    };
    static constexpr Row kLevel3{3, 7, 0.2f, 5, 4, false, 0, 0, 0};
    static constexpr Row kLevel2{3, 6, 0.25f, 4, 3, true, 0.6f, 0.9f, 2.5f};
    static constexpr Row kLower{2, 5, 0.28f, 4, 3, true, 0.9f, 1.1f, 2.5f};
    // Drawn at each idle and again at a level change, so that an attack following the hurt already
    // uses the new level's pace.
    const Row& row = Level() == 3 ? kLevel3 : Level() == 2 ? kLevel2 : kLower;
    randDifficultyRate = Random::Range(row.idleLo, row.idleHi);
    peckSpeed = row.peck;
    laserTime = row.laser;
    eyeChargeTime = row.charge;
    if (row.spike) {
        spikeLower = row.lower;
        spikeUpper = row.upper;
        spikeSpeed = row.speed;
    }
}

void EnemyBossController::StartIdle() {
    // Through Restart, so a repeated call begins the wait afresh and only one attack can be
    // pending.
    Restart(idleWaitHandle, Idle());
}

Sequence EnemyBossController::Idle() {
    DrawLevelValues();
    // Used up once: after a normal vomit an idle of 4 s becomes 15 s, and the following one is
    // short again.
    if (waitForWaveSpike) {
        spikeNum = kSpikeExtra;
        waitForWaveSpike = false;
    }
    // Random::Range on whole numbers includes both ends: 1..2 without the vomit, 1..3 with it.
    const bool noVomit = lvlChangeCooldown || Level() == 3;
    randAttackHolder = Random::Range(1, noVomit ? 2 : 3);
    co_await Wait(randDifficultyRate + spikeNum);
    spikeNum = 0;
    wasRandAttack = 0;
    randAttack = randAttackHolder;
    // After two pecks in a row comes a laser and after two lasers a peck, even when the vomit was
    // drawn. StartAttack clears the other counter each time, so both cannot be 2 at once.
    if (a1Repeat == 2) randAttack = 2;
    if (a2Repeat == 2) randAttack = 1;
    randAttackHolder = 0;
    // While the player is down no attack starts. A revived player finds the boss attacking again:
    // the attack waits here rather than being dropped, since nothing else would start a new idle.
    if (playerDead) co_await WaitUntil([this] { return !playerDead; });
    StartAttack();
}

void EnemyBossController::StartAttack() {
    switch (randAttack) {
        case 1:
            a2Repeat = 0;
            a1Repeat += 1;
            Trigger(bossAnimator, "A1_Trig");
            break;
        case 2:
            a1Repeat = 0;
            a2Repeat += 1;
            Trigger(bossAnimator, "A2_Trig");
            // The number of pop-ups. With 2, LaserAnimEvent(1) sends the boss up twice and ends
            // the attack at the third dive.
            randLaserTotal = Random::Range(2, 4);
            break;
        case 3:
            a1Repeat = a2Repeat = 0;
            Trigger(bossAnimator, "A3_Trig");
            break;
        default:
            break;
    }
}

// --- Damage, bar and levels -------------------------------------------------------------------------

void EnemyBossController::TakeDamageBoss(float amount, int eye) {
    // Hits after death are dropped, so dying and its damage to the other enemies run once.
    if (!alive) return;
    bool laserCheck = false;
    if (eye == 1 || eye == 2) {
        bossCurrentHealth -= 2 * amount;
        if (EffectTimeControllerScript* laser = etcs.get()) {
            const Ref<GameObject>& at = eye == 1 ? laser->EyeL : laser->EyeR;
            if (GameObject* spark = sparkEffectObj.get(); spark && at)
                spark->transform().SetPosition(at->transform().position());
        }
        if (ParticleSystem* s = sparkSys.get()) s->Play();
        Play(environSource2, eyeHurt, 1, 0.2f);
        laserCheck = true;
    } else if (eye == 0) {
        if (amount > 0) bossCurrentHealth -= amount;
        laserCheck = GLMode;
    } else {
        bossCurrentHealth -= amount;
    }
    // Only in the frozen laser pose does a hit interrupt. Clearing eyeShotFreezeLaser afterwards
    // allows one interruption a pop-up, and EyeHit restores the animator speed, since at speed 0
    // the hurt clip would not play.
    if (laserCheck && eyeShotFreezeLaser) {
        eyeShotJustHitBoss = true;
        hurtTypeAnimation = 2;
        Trigger(bossAnimator, "Hurt_Trig");
        Play(bossSource, hurtBok, bossSource ? bossSource->pitch : 1, 0.8f);
        EyeHit();
        eyeShotFreezeLaser = false;
    }
    // Comes before the death test, because the last level change sets the dead trigger and Die
    // checks whether that has happened.
    SetHealth();
    // nextFlash is up while a flash runs, so rapid hits do not stack flashes that fight over the
    // tint.
    if (!nextFlash) StartSequence(HitFlashRun());
    if (bossCurrentHealth <= 0 && alive) {
        alive = false;
        Die();
    }
}

Sequence EnemyBossController::HitFlashRun() {
    nextFlash = true;
    auto tint = [this](float t) {
        const Color c = Color::Lerp(Color::white, Color::red, t);
        for (const Ref<Renderer>& r : mat)
            if (Renderer* rr = r.get()) rr->material().SetColor(c);
    };
    // The fade times work as step counts, not seconds: with 0.3, t takes 0.01, 0.11 and 0.21, so
    // the fade lasts three frames at any frame rate. A time of 0 skips the loop.
    for (float t = kFlashStart; t < fadeInTime2; t += kFlashStep) {
        tint(fadeInTime2 > 0 ? t / fadeInTime2 : 1);
        co_await NextFrame{};
    }
    for (float t = kFlashStart; t < fadeOutTime2; t += kFlashStep) {
        tint(1 - (fadeOutTime2 > 0 ? t / fadeOutTime2 : 1));
        co_await NextFrame{};
    }
    // The fade out stops short of white (with 0.3 its last step is still 30% red), so the plain
    // colour is set at the end.
    tint(0);
    nextFlash = false;
}

void EnemyBossController::SetHealth() {
    if (Slider* s = bossBarSlider.get()) s->SetValue(bossCurrentHealth);
    SetHealthBarColour();
    // After the last change the multiplier is -1 and this test stays shut. Healing never raises
    // it, so a threshold once passed does not count again.
    if (!(bossLevelMultiplier > -1 && bossCurrentHealth <= bossDivider * bossLevelMultiplier)) return;
    // One level per hit: a hit through two thresholds changes one, the next hit the next.
    Log::Info("lvl up");
    Stop(idleWaitHandle);
    if (Level() == 0) {
        Trigger(bossAnimator, kDeadTrig);
        deadTrigSet_ = true;
    }
    bossLevelMultiplier -= 1;
    if (Level() == 1 && !altVomSwitch) {
        altVom = altVomSwitch = true;
    } else {
        altVom = false;
    }
    if (randAttack == 3) DetachVomit();
    justGotMidLevelHurt = true;
    // The laser freeze leaves the animator at speed 0 and the peck charge slows it; the hurt clip
    // needs normal speed.
    SetSpeed(1);
    // Overrides the 2 an eye hit may have set just before: the level change decides what follows
    // the hurt.
    hurtTypeAnimation = 3;
    Trigger(bossAnimator, "Hurt_Trig");
    if (AudioSource* s = bossSource.get()) s->Stop();
    Play(bossSource, hurtMidBok, 1, 1);
    Play(environSource, punchEcho, 1.2f, 0.7f);
    DrawLevelValues();
}

// Moves the vomit's emitter from vomSysObjectParent to vomWorldTargeter, which is first put at the
// same world position, and stops both particle systems. VomitAnimEvent(2) hangs the emitter back
// before the next normal vomit.
void EnemyBossController::DetachVomit() {
    GameObject* targeter = vomWorldTargeter.get();
    GameObject* parent = vomSysObjectParent.get();
    GameObject* sys = vomSysObject.get();
    if (targeter && parent) {
        vomWorldAxis = parent->transform().position();
        targeter->transform().SetPosition(vomWorldAxis);
    }
    if (sys && targeter) {
        sys->transform().SetParent(&targeter->transform(), false);
        sys->transform().SetLocalPosition(Vector3::zero);
        sys->transform().SetLocalRotation(Quaternion::identity);
        sys->transform().SetLocalScale(Vector3::one);
    }
    if (ParticleSystem* v = vomSys.get()) v->Stop();
    if (ParticleSystem* v = vomAltSys.get()) v->Stop();
}

// Breaks off a laser: animator speed, charge, freeze and glow are reset together. The caller sets
// the flags that decide what follows.
void EnemyBossController::EyeHit() {
    SetSpeed(1);
    if (EffectTimeControllerScript* laser = etcs.get()) laser->TurnOffLaserStuff();
    // With the freeze stopped, its own clearing of eyeShotJustHitBoss never comes:
    // HurtAnimEvent(2) or Safeguard has to do it.
    Stop(upWaitHandle);
    eyeColorUp = false;
    emission = 0;
    SetEmission(0);
}

void EnemyBossController::Die() {
    if (died_) return;
    died_ = true;
    // A killing hit that carried the health through the last thresholds at once changed one level
    // only: the death clip and its coin shower must still come.
    if (!deadTrigSet_) {
        Trigger(bossAnimator, kDeadTrig);
        deadTrigSet_ = true;
    }
    bossLevelMultiplier = -1;
    Stop(idleWaitHandle);
    WaveSpawner* round = ws.get();
    // bossDead is up before the enemies fall, so anything their deaths set off already finds it.
    if (round) round->bossDead = true;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(names::tag::kEnemy))
        if (Target* t = g->GetComponent<Target>()) t->TakeDamage(kDeathDamage);
    for (GameObject* g : GameObject::FindGameObjectsWithTag(names::tag::kEnemy2))
        if (TargetE2* t = g->GetComponent<TargetE2>()) t->TakeDamage2(kDeathDamage);
    for (GameObject* g : GameObject::FindGameObjectsWithTag(names::tag::kEnemy3))
        if (Enemy3Controller* t = g->GetComponent<Enemy3Controller>()) t->TakeDamage3(kDeathDamage);
    MusicCall("TurnMusicDownBit");
    if (round) {
        round->runWavesComplete();
        round->DisableSpawner();
    }
}

// --- The peck and the pillars ------------------------------------------------------------------------

void EnemyBossController::MakeBarrel(Ref<GameObject>& slot, bool left) {
    if (slot) return;  // barrels never stack over repeated pecks
    const Template* tpl = tntObj.get();
    if (!tpl) return;
    const Vector3 at = TNTSpawnPoint ? TNTSpawnPoint->transform().position() : transform().position();
    GameObject* barrel = SceneLoader::Instantiate(*tpl, at, Quaternion::identity);
    if (!barrel) return;
    if (tntScript* t = barrel->GetComponent<tntScript>()) t->goLeft = left;
    slot = barrel;
}

// An empty slot means that side's barrel is gone; only those pillars get the flash trigger.
// wingCount goes back to 0 so that the next peck counts its hits afresh.
void EnemyBossController::PillarReset() {
    if (!BarrelL) Trigger(LPAnimator, "LP_Flash_Trig");
    if (!BarrelR) Trigger(RPAnimator, "RP_Flash_Trig");
    wingCount = 0;
}

void EnemyBossController::PeckAnimEvent(int setting) {
    // After a level change the hurt clip decides what comes next. A late event 3 of the cut peck
    // would otherwise start an idle beside it.
    if (justGotMidLevelHurt) return;
    Stop(idleWaitHandle);
    switch (setting) {
        case 0:
            StartSequence(After(0.5f, [this] { Play(environSource2, heliPass, 1, 0.5f); }));
            // Tells HurtAnimEvent that a peck was under way, so a hurt can tidy up the pillars for
            // it.
            wasRandAttack = 1;
            ResetTrig(RPAnimator, "RP_Flash_Trig");
            ResetTrig(LPAnimator, "LP_Flash_Trig");
            MakeBarrel(BarrelL, true);
            MakeBarrel(BarrelR, false);
            break;
        case 1:
            // A speed of 0.2 stretches each second of the clip to 5 s, which gives longer to drop
            // the pillars on the boss. The sound below waits 0.5 s of game time, not clip time.
            SetSpeed(peckSpeed);
            StartSequence(After(0.5f, [this] { Play(bossSource, peckChargeBok, 1, 1); }));
            break;
        case 2:
            SetSpeed(1);
            Play(bossSource, peckBok, 1.2f, 1);
            break;
        case 3:
            // From here on a falling pillar counts as a miss, since PillarFaller only hits while
            // randAttack is 1.
            randAttack = 0;
            PillarReset();
            StartIdle();
            break;
        case 4:
            if (ParticleSystem* p = thumpL.get()) p->Play();
            if (ParticleSystem* p = thumpR.get()) p->Play();
            Play(environSource, wingThump, 1, 0.8f);
            break;
        default:
            break;
    }
}

void EnemyBossController::PillarFaller(bool isLeft) {
    const bool peck = randAttack == 1;
    const Ref<Animator>& pillar = isLeft ? LPAnimator : RPAnimator;
    const char* flash = isLeft ? "LP_Flash_Trig" : "RP_Flash_Trig";
    const char* drop = isLeft ? "LP_Trig" : "RP_Trig";
    if (!peck) {
        // The pillar falls beside the boss and rises again; nothing is hit.
        Trigger(pillar, flash);
        Trigger(pillar, drop);
        return;
    }
    if (wingCount == 0) {
        Play(environSource, laserUpBok, 1, 1);
        // The wing struck first takes 20. A right pillar that falls second deals none; a left one does.
        if (!isLeft) TakeDamageBoss(kPillarFirst, kPillarEye);
    }
    // Right then left costs 20 + 20 + 30 = 70 health, left then right 20 + 0 + 30 = 50.
    if (isLeft) TakeDamageBoss(kPillarFirst, kPillarEye);
    wingCount += 1;
    ShowFor(isLeft ? SmackL : SmackR, 0.2f);
    Play(environSource, smack, 1, 0.5f);
    Trigger(pillar, drop);
    if (wingCount == 2) {
        if (AudioSource* s = bossSource.get()) s->Stop();
        Play(bossSource, hurtBok, 1, 0.8f);
        SetSpeed(1);
        // The hits above may have changed the level and set 3, which leads to the vomit; otherwise
        // 1 sends the boss back to idle.
        if (hurtTypeAnimation != 3) hurtTypeAnimation = 1;
        Trigger(LPAnimator, "LP_Flash_Trig");
        Trigger(RPAnimator, "RP_Flash_Trig");
        Trigger(bossAnimator, "Hurt_Trig");
        TakeDamageBoss(kPillarBoth, kPillarEye);
    }
}

// --- The laser ---------------------------------------------------------------------------------------

void EnemyBossController::LaserAnimEvent(int setting) {
    // Event 1 takes the boss below the arena and plans the next pop-up or the end, 2 freezes the
    // pose for the shot, 3 and 4 lead out of the attack.
    switch (setting) {
        case 1:
            Stop(idleWaitHandle);
            // While an eye hurt is unfinished no pop-up is planned; if the boss stays stuck in the
            // band, the safeguard in Update ends the attack.
            if (eyeShotJustHitBoss) break;
            if (randLaserTotal == 0) {
                Restart(downWaitHandle, LaserDown(true));
            } else {
                Restart(downWaitHandle, LaserDown(false));
                randLaserTotal -= 1;
            }
            break;
        case 2:
            if (justGotMidLevelHurt || eyeShotJustHitBoss) break;
            // The animator stands still until LaserFreeze runs out or EyeHit breaks it off.
            // eyeShotFreezeLaser opens the window in which a hit can do so.
            SetSpeed(0);
            eyeShotFreezeLaser = eyeColorUp = true;
            Restart(upWaitHandle, LaserFreeze());
            break;
        case 5:
            if (!eyeShotJustHitBoss) Trigger(bossAnimator, "Loop_Laser_Trig");
            break;
        case 3:
            if (justGotMidLevelHurt) break;
            // LaserDown(true) raised this flag for the final dive, so the boss now returns from
            // the last pop-up spot to its normal place.
            if (dontRunLaserOnFinal)
                if (GameObject* p = parentObj.get()) {
                    p->transform().SetLocalPosition(defaultPos);
                    p->transform().SetLocalEulerAngles(defaultRot);
                }
            eyeShotFreezeLaser = false;
            // The level changed during the laser, or the safeguard ended it, so the way out leads
            // to the vomit. dontRunLaserOnFinal is cleared as well, or event 4 would start an idle
            // beside it.
            if (midLevelHit) {
                if (Level() == 1) {
                    Trigger(bossAnimator, "Hurt_To_A3Alt_Trig");
                    altVom = altVomSwitch = true;
                } else {
                    Trigger(bossAnimator, "Hurt_To_A3_Trig");
                }
                dontRunLaserOnFinal = midLevelHit = false;
            }
            break;
        case 4:
            if (dontRunLaserOnFinal && !justGotMidLevelHurt) {
                StartIdle();
                Trigger(bossAnimator, "End_Laser_Trig");
                dontRunLaserOnFinal = false;
            }
            break;
        case 6:
            Play(bossSource, ufoBok, 1, 1);
            break;
        default:
            break;
    }
}

Sequence EnemyBossController::LaserDown(bool end) {
    // Lowered first, moved later: the wait passes below the arena, and the new spot is only taken
    // just before the rise.
    if (GameObject* p = parentObj.get()) p->transform().SetLocalPosition(kBelowArena);
    co_await Wait(Random::Range(1.0f, 3.0f));
    if (end) {
        Trigger(bossAnimator, "End_Laser_Trig");
        dontRunLaserOnFinal = true;
        co_return;
    }
    if (!transArray.empty()) {
        // The index does more than pick the place: Update fires spot 2 from the right eye and
        // raises spot 3 along its own up axis, so the order of transArray matters.
        randLaser = Random::Index(static_cast<int>(transArray.size()));
        GameObject* spot = transArray[static_cast<std::size_t>(randLaser)].get();
        if (GameObject* p = parentObj.get(); p && spot)
            p->transform().SetPositionAndRotation(spot->transform().position(), spot->transform().rotation());
    }
    // Hands over to Update, which does the rise and, once at the top, starts the charge a single
    // time through effectTrigger.
    laserUp = effectTrigger = true;
    Play(bossSource, singleBok, 1.2f, 1);
    Trigger(bossAnimator, "Up_Laser_Trig");
}

Sequence EnemyBossController::LaserFreeze() {
    // At level 3 the pose holds 5 + 1 = 6 s, against an eye charge of 4 s; lower levels hold 5 s
    // against 3 s.
    co_await Wait(laserTime + 1);
    eyeShotJustHitBoss = false;
    SetSpeed(1);
}

Sequence EnemyBossController::Safeguard() {
    co_await Wait(kSafeguardSeconds);
    // Puts the laser into its finished state by hand: no pop-ups left, no eye hurt pending, and
    // midLevelHit raised so that event 3 goes on to the vomit.
    EyeHit();
    eyeShotJustHitBoss = false;
    randLaserTotal = 0;
    midLevelHit = true;
    Trigger(bossAnimator, "Loop_Laser_Trig");
    Trigger(bossAnimator, "End_Laser_Trig");
}

// --- The vomit, hurts, death ---------------------------------------------------------------------------

Sequence EnemyBossController::VomitSounds() {
    Play(bossSource, singleBok, 0.8f, 1);
    float at = 0;
    // These are times from the start; each wait is only the difference, 0.3 s and then 0.5 s three
    // times.
    for (float next : {0.3f, 0.8f, 1.3f, 1.8f}) {
        co_await Wait(next - at);
        at = next;
        Play(bossSource, stretchBok, 1, 1);
    }
}

void EnemyBossController::VomitAnimEvent(int setting) {
    switch (setting) {
        case 0:
            if (!altVom) {
                // The next idle waits 11 s longer, and while lvlChangeCooldown is up no idle draws
                // the vomit. The alternate vomit sets neither.
                lvlChangeCooldown = waitForWaveSpike = true;
                StartSequence(VomitSounds());
            }
            hurtTypeAnimation = 0;
            Stop(idleWaitHandle);
            break;
        case 2:
            if (altVom) {
                if (ParticleSystem* v = vomAltSys.get()) v->Play();
                break;
            }
            // DetachVomit may have left the emitter on the world targeter, so it is hung back on
            // its parent before it plays.
            if (GameObject* sys = vomSysObject.get(); sys && vomSysObjectParent) {
                sys->transform().SetParent(&vomSysObjectParent->transform(), false);
                sys->transform().SetLocalPosition(Vector3::zero);
                sys->transform().SetLocalRotation(Quaternion::identity);
                sys->transform().SetLocalScale(Vector3::one);
            }
            if (ParticleSystem* v = vomSys.get()) v->Play();
            normVomCounter += 1;
            break;
        case 1: {
            // The waves start with the first vomit's end in level 2 or below: a boss hurried past
            // level 2 before that vomit ended must not leave them off for the rest of the fight.
            if (Level() <= 2)
                if (WaveSpawner* round = ws.get()) round->SetEnabled(true);
            if (lvlChangeCooldown) {
                dontRunLaserOnFinal = false;
                Log::Info("boss level " + std::to_string(Level()));
                // A second vomit within the 40 s starts them again: the bar lasts 40 s after the last one.
                Restart(cooldown_, After(kVomitCooldown, [this] { lvlChangeCooldown = false; }));
            }
            Log::Info("boss level " + std::to_string(Level()));
            if (WaveSpawner* round = ws.get()) round->BossHealthLevel(static_cast<float>(Level()));
            if (altVom) {
                dontRunLaserOnFinal = false;
            } else if (WaveSpawner* round = ws.get()) {
                round->BossAttack3(spikeLower, spikeUpper, spikeSpeed);
            }
            StartIdle();
            // Cleared last, because the branches above still need to know which vomit has ended.
            altVom = false;
            break;
        }
        default:
            // Safeguard sets this trigger whatever the clip; left over, it could end the next
            // laser too early.
            ResetTrig(bossAnimator, "End_Laser_Trig");
            if (altVom) {
                if (ParticleSystem* v = vomAltSys.get()) v->Stop();
            } else {
                DetachVomit();
            }
            break;
    }
}

void EnemyBossController::HurtAnimEvent(int hurtType) {
    // 2 lifts the blocks on the attack events and 1 picks the next clip; any other value opens the
    // hurt and tidies up the attack it broke.
    if (hurtType == 2) {
        eyeShotJustHitBoss = justGotMidLevelHurt = false;
    } else if (hurtType == 1) {
        // A dead boss gets no follow-up, which leaves the animator to the death clip.
        if (alive) {
            if (AudioSource* s = bossSource.get()) s->Stop();
            if (hurtTypeAnimation == 0 || hurtTypeAnimation == 1) {
                Trigger(bossAnimator, "Hurt_To_Idle_Trig");
                StartIdle();
            } else if (hurtTypeAnimation == 2 || randAttack == 2) {
                // A level change during the laser comes here as well (type 3 with randAttack 2):
                // the laser is finished first, and its event 3 moves on to the vomit through
                // midLevelHit.
                Trigger(bossAnimator, "Back_To_Laser_Trig");
            } else if (Level() == 1) {
                Trigger(bossAnimator, "Hurt_To_A3Alt_Trig");
                Play(bossSource, ufoBok, 1, 1);
                altVom = altVomSwitch = true;
            } else {
                Trigger(bossAnimator, "Hurt_To_A3_Trig");
            }
        }
    } else {
        if (wasRandAttack == 1) {
            randAttack = 0;
            if (AudioSource* s = bossSource.get()) s->Stop();
            PillarReset();
        }
        if (randAttack == 2 && hurtTypeAnimation == 3) {
            // No pop-ups left, so the laser winds up at the next event 1. Stopping downWaitHandle
            // cancels a pop-up that is planned but not yet under way.
            randLaserTotal = 0;
            midLevelHit = eyeShotJustHitBoss = true;
            Stop(downWaitHandle);
            EyeHit();
            eyeShotFreezeLaser = false;
        }
    }
    wasRandAttack = 0;
}

Sequence EnemyBossController::Punches() {
    // Ten punches 0.1 s apart. The small margin keeps a sum that rounds to just under 1 from
    // adding an eleventh.
    for (float t = 0; t < kPunchLength - 1e-4f; t += kPunchEvery) {
        Play(environSource, smack, Random::Range(0.6f, 1.4f), 0.4f);
        co_await Wait(kPunchEvery);
    }
    endPunches = true;
}

void EnemyBossController::DeathAnimEvent(int setting) {
    switch (setting) {
        case 0:
            Play(bossSource, peckBok, 1.2f, 1);
            break;
        case 1:
            StartSequence(Punches());
            break;
        case 2: {
            Play(environSource, punchEcho, 1.2f, 0.7f);
            Play(environSource2, deathThump, 1, 1);
            Ref<GameObject> coins = coinsFinal;
            StartSequence(After(kCoinsDelay, [coins] {
                if (GameObject* c = coins.get()) c->SetActive(true);
            }));
            break;
        }
        default:
            break;
    }
}

// --- Saucers and the player ---------------------------------------------------------------------------

void EnemyBossController::ufoOnOff(bool state, int ufoNum) {
    // Every number other than 1 and 2 goes to the third flag, unlike in Beamed, where an unknown
    // number is false.
    bool& flag = ufoNum == 1 ? beamed1 : ufoNum == 2 ? beamed2 : beamed3;
    if (state) {
        if (ParticleSystem* p = healthPlusSys.get()) p->Play();
        flag = true;
        return;
    }
    flag = false;
    if (!beamed1 && !beamed2 && !beamed3)
        if (ParticleSystem* p = healthPlusSys.get()) p->Stop();
}

bool EnemyBossController::Beamed(int ufoNum) const {
    return ufoNum == 1 ? beamed1 : ufoNum == 2 ? beamed2 : ufoNum == 3 ? beamed3 : false;
}

Transform* EnemyBossController::HealthSpot(int index) const {
    // Any index is allowed: outside the list, or on an empty spot, the answer is null and callers
    // must check.
    if (index < 0 || index >= static_cast<int>(healthSpots.size())) return nullptr;
    GameObject* g = healthSpots[static_cast<std::size_t>(index)].get();
    return g ? &g->transform() : nullptr;
}

Transform* EnemyBossController::HiTarget() const {
    GameObject* g = hiTarget.get();
    return g ? &g->transform() : nullptr;
}

Transform* EnemyBossController::UfoEffectTarget() const {
    GameObject* g = ufoEffectTarget.get();
    return g ? &g->transform() : nullptr;
}

void EnemyBossController::PlayerDied() {
    // Nothing is stopped: a running attack plays on, and only the next one waits, in Idle, until
    // the revival event clears the flag.
    playerDead = true;
}

// --- Every frame -----------------------------------------------------------------------------------------

void EnemyBossController::Update() {
    const float dt = Time::deltaTime();
    // The pop-up rises to the arena floor, then the eye charges.
    if (laserUp) {
        // Below kRiseTop the boss climbs a step each frame. At or above it, or without a parent,
        // the arrival branch runs once and lowers laserUp.
        if (GameObject* p = parentObj.get(); p && ParentHeight() < kRiseTop) {
            const float step = static_cast<float>(laserUpSpeed) * dt;
            p->transform().Translate(Vector3::up * step,
                                     randLaser == kTiltedSpot ? Space::Self : Space::World);
        } else {
            if (effectTrigger) {
                if (EffectTimeControllerScript* laser = etcs.get()) {
                    if (randLaser == kRightEyeSpot)
                        laser->MoveEffectToEyeR(eyeChargeTime);
                    else
                        laser->MoveEffectToEyeL(eyeChargeTime);
                }
                effectTrigger = false;
            }
            if (!mat.empty())
                if (Renderer* r = mat[0].get()) r->material().EnableKeyword("_EMISSION");
            downTime = false;
            // The boss has arrived, so a safeguard left from an earlier interruption must not cut
            // off this charge.
            Stop(downTimeSafeguardHandle);
            laserUp = false;
        }
    }
    // The eye glow rises during the charge and fades once the shot goes.
    if (eyeColorUp) {
        if (emission <= kGlowTop) {
            emission += kGlowUp * dt;
            SetEmission(emission);
        } else {
            eyeColorUp = false;
        }
    }
    if (EffectTimeControllerScript* laser = etcs.get(); laser && laser->laserShootingStart) {
        // The fade lets emission slip just below 0, which is the sign to stop; the colour itself
        // is held at 0. laserShootingStart is lowered here, not by the laser.
        if (emission >= 0) {
            emission -= kGlowDown * dt;
            SetEmission(std::max(emission, 0.0f));
        } else {
            laser->laserShootingStart = false;
        }
    }
    // A cancelled laser can leave the boss hanging below the floor: after 7 s the attack ends.
    if (parentObj) {
        const float h = ParentHeight();
        // At -40 with an eye hurt pending the timer starts, and downTime keeps later frames from
        // restarting it. Rising above -33, or sinking below -50 with the hurt over, cancels it.
        if (h > kSafeLow && h < kSafeHigh && !downTime && eyeShotJustHitBoss) {
            downTime = true;
            Restart(downTimeSafeguardHandle, Safeguard());
        } else if (h > kSafeHigh || (h < kSafeLow && downTime && !eyeShotJustHitBoss)) {
            downTime = false;
            Stop(downTimeSafeguardHandle);
        }
    }
    // Saucers heal the boss below half health (never back up a level).
    if (alive && bossCurrentHealth <= bossMaxHealth * 0.5f) {
        const int beaming = (beamed1 ? 1 : 0) + (beamed2 ? 1 : 0) + (beamed3 ? 1 : 0);
        if (beaming > 0) {
            // Three saucers give 15 health a second until half is passed. SetHealth is not used:
            // it also tests the thresholds, and a level still owed after a big hit would then
            // change without a new one.
            bossCurrentHealth += kHealPerSaucer * static_cast<float>(beaming) * dt;
            if (Slider* s = bossBarSlider.get()) s->SetValue(bossCurrentHealth);
            SetHealthBarColour();
        }
    }
    // The intro's sky: the horizon band sharpens, the exposure rises, then the sky turns.
    if (RenderSettings* sky = RenderSettings::Active()) {
        if (rotateSkyAllowed) sky->skyRotation = Time::time();
        if (skyChange) {
            // Easing from the current value slows down near the goal: the blend takes about 1.2 s
            // from 1 to 0.1, then snaps to 0.
            if (sky->skyBlend < kSkyBlendDone) {
                sky->skyBlend = 0;
                skyChange = false;
            }
            sky->skyBlend = Mathf::Lerp(sky->skyBlend, 0, kSkyRate * dt);
        }
        if (skyExposure) {
            // The sky starts turning only once the exposure is nearly there, about 1.3 s after the
            // intro sets skyExposure.
            if (sky->skyExposure > kSkyExposureDone) {
                rotateSkyAllowed = true;
                skyExposure = false;
            }
            sky->skyExposure = Mathf::Lerp(sky->skyExposure, kSkyExposureGoal, kSkyRate * dt);
        }
    }
}

}  // namespace pb
