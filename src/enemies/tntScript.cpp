/*
 * Runs a barrel that blows up once its health is used up, with one of two set-ups chosen in
 * Start(). On an ordinary level it stands still and reports its end to the wave spawner. On the
 * boss level it floats under a parachute to the left or right zone, and blowing up inside a zone
 * makes the boss link drop that side's pillar. Hits lead through TakeDamageTnt() to DestroyTnt(),
 * which `exploded_` limits to one run.
 */
#include "enemies/tntScript.h"

#include <cmath>

#include "enemies/EnemyExplodeScript.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "round/BossLink.h"
#include "round/GameNames.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

void tntScript::Fields(Reflect<tntScript>& r) {
    r.Field("ExplosionMED", &tntScript::ExplosionMED)
        .Field("tntAnim", &tntScript::tntAnim)
        .Field("targetPoint", &tntScript::targetPoint)
        .Field("parachute", &tntScript::parachute)
        .Field("player", &tntScript::player)
        .Field("eb", &tntScript::eb)
        .Field("ws", &tntScript::ws)
        .Field("tntCurrentHealth", &tntScript::tntCurrentHealth)
        .Field("goLeft", &tntScript::goLeft)
        .Field("inLeftZone", &tntScript::inLeftZone)
        .Field("inRightZone", &tntScript::inRightZone)
        .Field("parachtueOff", &tntScript::parachtueOff)
        .Field("bossOn", &tntScript::bossOn)
        .Field("tntNo", &tntScript::tntNo)
        .Field("Halloween", &tntScript::Halloween)
        .Field("norm", &tntScript::norm)
        .Field("pumpk", &tntScript::pumpk)
        .Method("TakeDamageTnt", &tntScript::TakeDamageTnt)
        .Method("DestroyTnt", &tntScript::DestroyTnt);
}

void tntScript::Start() {
    // What `player` holds by default is the object tagged as the main camera; the parachute turns
    // toward it.
    if (!player) player = GameObject::FindWithTag(names::tag::kMainCamera);
    // The return skips the standing scale, the "upTrig" animation and the Halloween swap.
    if (sm::Load().SelectLevel == kBossLevel) {
        StartInBossLevel();
        return;
    }
    if (!ws) ws = RoundContext::controller();
    transform().SetLocalScale(Vector3::one * kStandingScale);
    if (tntAnim) tntAnim->SetTrigger("upTrig");
    if (parachute) parachute->SetActive(false);
    if (Halloween) {
        if (norm) norm->SetActive(false);
        if (pumpk) pumpk->SetActive(true);
    }
}

void tntScript::StartInBossLevel() {
    if (!eb) eb = BossLink::Find();
    bossOn = true;
    if (parachute) parachute->SetActive(true);
    // A target set beforehand wins over `goLeft`.
    if (!targetPoint)
        targetPoint = GameObject::FindWithTag(goLeft ? names::tag::kLeftTntZone : names::tag::kRightTntZone);
    if (!targetPoint)
        Log::Error(std::string("tntScript: the boss level has no object tagged \"") +
                   (goLeft ? names::tag::kLeftTntZone : names::tag::kRightTntZone) + "\"; " +
                   gameObject()->name + " stays where it was made");
    TurnParachuteToPlayer();
}

void tntScript::Update() {
    if (!bossOn) return;
    if (!parachtueOff) {
        if (GameObject* target = targetPoint.get()) {
            // It floats until it is there, wherever it started (also straight above the zone).
            const Vector3 to = target->transform().position();
            const Vector3 at = transform().position();
            transform().SetPosition(Vector3::MoveTowards(at, to, kFloatSpeed * Time::deltaTime()));
            // The exact comparison relies on the last step landing on the target itself, not
            // merely near it.
            if (transform().position() == to) parachtueOff = true;
        }
    }
    if (parachute) {
        if (parachtueOff) {
            if (parachute->activeSelf()) parachute->SetActive(false);
        } else {
            TurnParachuteToPlayer();
        }
    }
}

void tntScript::TurnParachuteToPlayer() {
    GameObject* canopy = parachute.get();
    GameObject* to = player.get();
    if (!canopy || !to) return;
    // Upright, turned about the vertical only: its face looks at the player.
    Vector3 look = to->transform().position() - canopy->transform().position();
    // Without the height difference the canopy turns but does not tilt.
    look.y = 0;
    // Straight above or below the player no direction is left, so the old rotation stays. The
    // limit is a squared length: 1e-6 means 1 mm.
    if (look.sqrMagnitude() > 1e-6f)
        canopy->transform().SetRotation(Quaternion::LookRotation(look, Vector3::up));
}

void tntScript::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject()->tag;
    // Nothing here clears these flags, so a zone once touched still counts when the barrel blows
    // up.
    if (tag == names::tag::kLeftTntZone) inLeftZone = true;
    if (tag == names::tag::kRightTntZone) inRightZone = true;
}

void tntScript::TakeHit(float amount, HitZone, const std::optional<HitPlace>&) {
    TakeDamageTnt(amount);
}

// A quick death leaves the barrel standing, without a blast or a change of health.
void tntScript::QuickDie(bool) {}

void tntScript::TakeDamageTnt(float amount) {
    // A NaN amount would turn the health into NaN, and `<= 0` would then stay false for good.
    if (exploded_ || !std::isfinite(amount)) return;
    tntCurrentHealth -= amount;
    if (tntCurrentHealth <= 0) DestroyTnt();
}

void tntScript::DestroyTnt() {
    if (exploded_) return;
    // Set before the blast and the outside calls, so damage they send back here cannot start a
    // second explosion.
    exploded_ = true;
    const Template* blastTemplate = ExplosionMED.get();
    if (!blastTemplate) {
        Log::Error("tntScript: " + gameObject()->name +
                   " has no ExplosionMED; it is removed without a blast");
    } else if (GameObject* blast = SceneLoader::Instantiate(
                   *blastTemplate, transform().position() + Vector3::up * kBlastHeight,
                   transform().rotation())) {
        // It goes off at its first frame, as a large blast.
        if (auto* explode = blast->GetComponent<EnemyExplodeScript>()) {
            // Both flags must be set here, before the blast's first frame.
            explode->infiniteMode = true;
            explode->barrel = true;
        }
    }
    if (!bossOn)
        if (WaveSpawner* spawner = ws.get()) spawner->tntBarrelDelay(tntNo);
    if (inLeftZone || inRightZone) {
        // Start() looks up the link on the boss level alone, so it may still be empty here.
        if (!eb) eb = BossLink::Find();
        if (BossLink* boss = eb.get()) {
            // A barrel that has touched both zones drops both sides.
            if (inLeftZone) boss->PillarFaller(true);
            if (inRightZone) boss->PillarFaller(false);
        }
    }
    if (Engine* e = Engine::Current()) e->Destroy(gameObject());
}

}  // namespace pb
