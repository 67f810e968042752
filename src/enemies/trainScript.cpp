/*
 * Damages chickens that enter the train's trigger. The tag decides who is hit: kEnemy2 only with
 * topTrain set, kEnemy only without it, and kEnemy4 in both cases, each through the matching
 * script on the object or a parent.
 */
#include "enemies/trainScript.h"

#include "enemies/Target.h"
#include "enemies/TargetE2.h"
#include "enemies/TargetE4.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "round/GameNames.h"

namespace pb {

void trainScript::Fields(Reflect<trainScript>& r) {
    r.Field("topTrain", &trainScript::topTrain);
}

void trainScript::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    namespace T = names::tag;
    if (topTrain && go->CompareTag(T::kEnemy2)) {
        if (auto* t = go->GetComponentInParent<TargetE2>()) t->TakeDamage2(kChickenDamage);
    } else if (!topTrain && go->CompareTag(T::kEnemy)) {
        if (auto* t = go->GetComponentInParent<Target>()) {
            if (t->alive) {
                // Thrown away from the train: the ragdoll's directional kick instead of the upward one.
                const Vector3 body = !t->rbc.empty() && t->rbc[0] ? t->rbc[0]->transform().position()
                                                                  : t->transform().position();
                // Set before TakeDamage so the direction is in place when the damage is dealt, and
                // only while the target lives, so touching a dead one leaves its kick unchanged. A
                // body at x = 3 and a train at x = 1 give +2 along x.
                t->exploInDirection = true;
                t->exploDirection = body - transform().position();
            }
            t->TakeDamage(kChickenDamage);
        }
    } else if (go->CompareTag(T::kEnemy4)) {
        if (auto* t = go->GetComponentInParent<TargetE4>()) t->TakeDamage4(kBigChickenDamage);
    }
}

}  // namespace pb
