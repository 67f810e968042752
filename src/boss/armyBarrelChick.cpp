/*
 * Runs an army chicken from its activation until it switches itself off. OnEnable() resets it,
 * TakeDamageArmy() wears its health down and, once that is used up, calls DropPart() and starts
 * SinkLater(). That path and ArmyChickDown() both end in the `down` flag, on which Update() sinks
 * the chicken, frees its spot and deactivates it. The count of parts held is kept by the
 * controller and decides which part is hidden and dropped.
 */
#include "boss/armyBarrelChick.h"

#include <algorithm>
#include <cmath>

#include "boss/ArmyBarrelChickController.h"
#include "enemies/OneOffEffect.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace pb {

void armyBarrelChick::Fields(Reflect<armyBarrelChick>& r) {
    r.Field("abcc", &armyBarrelChick::abcc)
        .Field("glowSpriteObj", &armyBarrelChick::glowSpriteObj)
        .Field("particalEffectObjOnGet", &armyBarrelChick::particalEffectObjOnGet)
        .Field("p", &armyBarrelChick::p)
        .Field("pf", &armyBarrelChick::pf)
        .Field("anim", &armyBarrelChick::anim)
        .Triggers({"sway", "hurt", "down"})
        .Field("selfSource", &armyBarrelChick::selfSource)
        .Field("hello", &armyBarrelChick::hello)
        .Field("ouch", &armyBarrelChick::ouch)
        .Field("mat", &armyBarrelChick::mat)
        .Field("rend", &armyBarrelChick::rend)
        .Field("colorStart", &armyBarrelChick::colorStart)
        .Field("colorEnd", &armyBarrelChick::colorEnd)
        .Field("fadeInTime", &armyBarrelChick::fadeInTime)
        .Field("fadeOutTime", &armyBarrelChick::fadeOutTime)
        .Field("health", &armyBarrelChick::health)
        .Field("alive", &armyBarrelChick::alive)
        .Field("down", &armyBarrelChick::down)
        .Method("TakeDamageArmy", &armyBarrelChick::TakeDamageArmy)
        .Method("ArmyChickDown", &armyBarrelChick::ArmyChickDown)
        .Method("Greet", &armyBarrelChick::Greet);
}

ArmyBarrelChickController* armyBarrelChick::Event() const {
    if (ArmyBarrelChickController* c = abcc.get()) return c;
    return ArmyBarrelChickController::Inst();
}

void armyBarrelChick::OnEnable() {
    health = kHealth;
    alive = true;
    down = false;
    if (GameObject* glow = glowSpriteObj.get()) glow->SetActive(true);
    Tint(colorStart);
}

void armyBarrelChick::Tint(const Color& c) {
    for (auto& r : mat)
        if (Renderer* m = r.get()) m->color = c;
}

void armyBarrelChick::TakeHit(float amount, HitZone, const std::optional<HitPlace>&) {
    TakeDamageArmy(amount);
}

void armyBarrelChick::TakeDamageArmy(float amount) {
    // A NaN amount would turn health into NaN, which fails the `health > 0` test below and would
    // kill the chicken at once.
    if (!alive || !std::isfinite(amount)) return;
    health -= amount;
    // The running flash is stopped first, or two sequences would tint the same renderers in one
    // frame.
    StopSequence(flash_);
    flash_ = StartSequence(HitFlashRun());
    if (health > 0) return;
    // Cleared before the reward, so further hits return at the top and the part is dropped once in
    // this life.
    alive = false;
    if (AudioSource* s = selfSource.get())
        if (ouch) s->PlayOneShot(ouch);
    DropPart();
    // A chicken that was already sinking halts here and sinks again once SinkLater() has waited.
    down = false;
    if (GameObject* glow = glowSpriteObj.get()) glow->SetActive(false);
    StartSequence(SinkLater());
    if (Animator* a = anim.get()) a->SetTrigger("hurt");
    if (ArmyBarrelChickController* c = Event()) c->SpotLightOff();
}

void armyBarrelChick::DropPart() {
    ArmyBarrelChickController* c = Event();
    // Read before AddPart() raises it, so the count doubles as the index of the next part: with
    // one part held, p[1] is hidden and pf[1] is dropped. An index past either list skips that
    // object, while the sound, the burst and the count still go ahead.
    const int held = ArmyBarrelChickController::PartsHeld();
    if (held < static_cast<int>(p.size()))
        if (GameObject* part = p[static_cast<std::size_t>(held)].get()) part->SetActive(false);
    if (c) c->PlayHitSound();
    const Vector3 at = (c ? c->target : transform().position()) + Vector3::up * kPartHeight;
    GameObject* floating = nullptr;
    if (held < static_cast<int>(pf.size()))
        if (const Template* t = pf[static_cast<std::size_t>(held)].get())
            floating = SceneLoader::Instantiate(*t, at, Quaternion::identity);
    if (const Template* t = particalEffectObjOnGet.get())
        SceneLoader::Instantiate(*t, at, Quaternion::identity);
    if (c) c->partFloatingHolder = floating;
    ArmyBarrelChickController::AddPart();
}

Sequence armyBarrelChick::HitFlashRun() {
    // A tenth of the way a frame, up over fadeInTime's tenths and back over fadeOutTime's.
    const int up = std::max(1, static_cast<int>(std::lround(fadeInTime * 10)));
    // Both step counts are at least 1, which keeps the divisions below defined. The defaults 0.5
    // and 1 give 5 frames up (0.2 to 1) and 10 back (0.9 to 0), so the flash's length follows the
    // frame rate.
    const int back = std::max(1, static_cast<int>(std::lround(fadeOutTime * 10)));
    for (int i = 1; i <= up; ++i) {
        Tint(Color::Lerp(colorStart, colorEnd, static_cast<float>(i) / static_cast<float>(up)));
        co_await NextFrame{};
    }
    for (int i = back - 1; i >= 0; --i) {
        Tint(Color::Lerp(colorStart, colorEnd, static_cast<float>(i) / static_cast<float>(back)));
        co_await NextFrame{};
    }
}

Sequence armyBarrelChick::SinkLater() {
    co_await Wait(kSinkDelay);
    down = true;
}

void armyBarrelChick::Greet() {
    if (AudioSource* s = selfSource.get())
        if (hello) s->PlayOneShot(hello);
    if (Animator* a = anim.get()) a->SetTrigger("sway");
}

void armyBarrelChick::ArmyChickDown() {
    down = true;
    if (ArmyBarrelChickController* c = Event()) {
        c->PlayLooseSound();
        c->SpotLightOff();
    }
    if (Animator* a = anim.get()) a->SetTrigger("down");
}

void armyBarrelChick::Update() {
    ArmyBarrelChickController* c = Event();
    if (down) {
        // Without a controller the target is its own position, so it counts as arrived at once and
        // is switched off.
        const Vector3 to = c ? c->targetDown : transform().position();
        transform().SetPosition(
            Vector3::MoveTowards(transform().position(), to, kSinkSpeed * Time::deltaTime()));
        // Only the height is compared; a sideways distance that remains does not delay the
        // arrival.
        if (std::abs(transform().position().y - to.y) >= kArrived) return;
        down = false;
        if (c) c->FreeSpot();
        gameObject()->SetActive(false);
        return;
    }
    if (GameObject* glow = glowSpriteObj.get())
        if (const Camera* cam = Camera::main()) glow->transform().LookAt(cam->transform().position());
}

}  // namespace pb
