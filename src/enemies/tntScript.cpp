#include "enemies/tntScript.h"

#include <cmath>

#include "enemies/EnemyExplodeScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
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
    if (!player) player = GameObject::FindWithTag(names::tag::kMainCamera);
    if (!ws) ws = RoundContext::controller();
    transform().SetLocalScale(Vector3::one * kStandingScale);
    if (tntAnim) tntAnim->SetTrigger("upTrig");
    if (parachute) parachute->SetActive(false);
    if (Halloween) {
        if (norm) norm->SetActive(false);
        if (pumpk) pumpk->SetActive(true);
    }
}

void tntScript::TakeHit(float amount, HitZone, const std::optional<HitPlace>&) {
    TakeDamageTnt(amount);
}

void tntScript::QuickDie(bool) {}

void tntScript::TakeDamageTnt(float amount) {
    if (exploded_ || !std::isfinite(amount)) return;
    tntCurrentHealth -= amount;
    if (tntCurrentHealth <= 0) DestroyTnt();
}

void tntScript::DestroyTnt() {
    if (exploded_) return;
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
            explode->infiniteMode = true;
            explode->barrel = true;
        }
    }
    if (!bossOn)
        if (WaveSpawner* spawner = ws.get()) spawner->tntBarrelDelay(tntNo);
    if (Engine* e = Engine::Current()) e->Destroy(gameObject());
}

}  // namespace pb
