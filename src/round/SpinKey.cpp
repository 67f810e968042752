/*
 * Flies the key to its target and reports it once. Start detaches the key and settles the target,
 * Update moves it a step each frame, and both end in Arrive.
 */
#include "round/SpinKey.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "round/GameNames.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

void SpinKey::Fields(Reflect<SpinKey>& r) {
    r.Field("moveSpeed", &SpinKey::moveSpeed)
        .Field("spinSpeed", &SpinKey::spinSpeed)
        .Field("target", &SpinKey::target);
}

void SpinKey::Start() {
    // The effect it came with switches itself off; the key flies on alone.
    if (transform().parent()) transform().SetParent(nullptr, true);
    // A target already set is kept; the tag search only fills an empty one.
    if (!target) target = GameObject::FindWithTag(names::tag::kKeyTarget);
    if (!target) {
        Log::Warning("key: no object tagged \"" + std::string(names::tag::kKeyTarget) +
                     "\" to fly to; the key counts at once");
        Arrive();
    }
}

void SpinKey::Update() {
    // Keeps a further Update after arrival from registering the key twice.
    if (arrived_ || !target) return;
    const Vector3 goal = target->transform().position();
    // At 6 m/s and a 0.02 s frame the step is 0.12 m; with 0.05 m left, it lands exactly on the
    // goal.
    const Vector3 next = Vector3::MoveTowards(transform().position(), goal, moveSpeed * Time::deltaTime());
    transform().SetPosition(next);
    transform().Rotate(Vector3{0, spinSpeed * Time::deltaTime(), 0});
    if (Vector3::Distance(next, goal) <= kArrival) Arrive();
}

void SpinKey::Arrive() {
    arrived_ = true;
    if (WaveSpawner* ws = RoundContext::controller()) ws->RegisterKey(true);
    if (Engine* e = Engine::Current()) e->Destroy(gameObject());
}

}  // namespace pb
