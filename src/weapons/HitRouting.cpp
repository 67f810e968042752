#include "weapons/HitRouting.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ReflectedCall.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

namespace {
using A = HitRouting::Amount;
using S = HitRouting::Sound;
using R = HitRouting::ColliderRule;
}  // namespace

const std::vector<HitRouting::Route>& HitRouting::Table() {
    // body tag, collider rule, collider tags, receiver, on ancestors too, operation, amount, eye, sound
    static const std::vector<Route> table = {
        {"Enemy", R::OneOf, {"E1Head", nullptr}, "Target", false, "TakeDamage", A::Head, -1, S::Flesh},
        {"Enemy", R::NoneOf, {"E1Head", nullptr}, "Target", false, "TakeDamage", A::Body, -1, S::Flesh},
        {"Enemy2", R::OneOf, {"E1Head", nullptr}, "TargetE2", false, "TakeDamage2", A::Head, -1, S::Flesh},
        {"Enemy2", R::NoneOf, {"E1Head", nullptr}, "TargetE2", false, "TakeDamage2", A::E2Body, -1, S::Flesh},
        {"Enemy3",
         R::OneOf,
         {"Enemy3", nullptr},
         "Enemy3Controller",
         false,
         "TakeDamage3",
         A::Head,
         -1,
         S::Flesh},
        {"Enemy4", R::OneOf, {"Enemy4", "E2Head"}, "TargetE4", false, "TakeDamage4", A::Head, -1, S::Flesh},
        {"BossHitBox",
         R::OneOf,
         {"BossHitBox", nullptr},
         "EnemyBossController",
         true,
         "TakeDamageBoss",
         A::Boss,
         0,
         S::Flesh},
        {"BossEyeHitBoxL",
         R::Any,
         {nullptr, nullptr},
         "EnemyBossController",
         true,
         "TakeDamageBoss",
         A::Boss,
         1,
         S::Flesh},
        {"BossEyeHitBoxR",
         R::Any,
         {nullptr, nullptr},
         "EnemyBossController",
         true,
         "TakeDamageBoss",
         A::Boss,
         2,
         S::Flesh},
        {"tnt", R::Any, {nullptr, nullptr}, "tntScript", true, "TakeDamageTnt", A::Heavy, -1, S::Electric},
        {"EnemyB", R::Any, {nullptr, nullptr}, "TargetB", false, "TakeDamageB", A::Heavy, -1, S::Flesh},
        {"army",
         R::Any,
         {nullptr, nullptr},
         "armyBarrelChick",
         false,
         "TakeDamageArmy",
         A::Heavy,
         -1,
         S::Flesh},
        {"BigHitbox", R::Any, {nullptr, nullptr}, "TargetHat", false, "TakeDamageHat", A::Hat, -1, S::Flesh},
    };
    return table;
}

float HitRouting::Damages::Of(Amount a) const {
    switch (a) {
        case Amount::Body:
            return body;
        case Amount::Head:
            return head;
        case Amount::E2Body:
            return e2Body;
        case Amount::Heavy:
            return heavy;
        case Amount::Hat:
            return hat;
        case Amount::Boss:
            return boss;
    }
    return 0;
}

bool HitRouting::Matches(const Route& row, std::string_view bodyTag, std::string_view colliderTag) {
    if (bodyTag != row.bodyTag) return false;
    if (row.rule == ColliderRule::Any) return true;
    bool listed = false;
    for (const char* t : row.colliderTags)
        if (t && colliderTag == t) listed = true;
    return row.rule == ColliderRule::OneOf ? listed : !listed;
}

GameObject* HitRouting::BodyOf(const RaycastHit& hit) {
    if (!hit.collider) return nullptr;
    if (hit.rigidbody) return hit.rigidbody->gameObject();
    return hit.collider->gameObject();
}

HitRouting::Result HitRouting::Apply(const RaycastHit& hit, const Damages& damages) {
    GameObject* body = BodyOf(hit);
    if (!body) return {};
    return Apply(*body, *hit.collider->gameObject(), damages);
}

HitRouting::Result HitRouting::Apply(GameObject& body, GameObject& collider, const Damages& damages) {
    Result result;
    for (const Route& row : Table()) {
        if (!Matches(row, body.tag, collider.tag)) continue;
        if (!Call(row, body, damages.Of(row.amount))) continue;
        if (result.count < static_cast<int>(result.sounds.size())) result.sounds[result.count] = row.sound;
        ++result.count;
    }
    return result;
}

bool HitRouting::Call(const Route& row, GameObject& body, float amount) {
    Component* receiver = row.searchAncestors ? ReflectedCall::FindInParents(&body, row.receiver)
                                              : ReflectedCall::Find(&body, row.receiver);
    if (!receiver) {
        Fault(body, std::string("is tagged \"") + row.bodyTag + "\" but has no " + row.receiver +
                        (row.searchAncestors ? " (on it or above it)" : "") + "; the hit deals no damage");
        return false;
    }
    const bool called = row.eye >= 0
                            ? ReflectedCall::Call(receiver, row.operation, {Value(amount), Value(row.eye)})
                            : ReflectedCall::Call(receiver, row.operation, {Value(amount)});
    if (!called) {
        Fault(body, std::string("has a ") + row.receiver + " without a callable " + row.operation + "(" +
                        (row.eye >= 0 ? "float, int" : "float") + "); the hit deals no damage");
        return false;
    }
    return true;
}

void HitRouting::Fault(const GameObject& body, const std::string& message) {
    const ObjectId id = body.id();
    const std::uint64_t key = (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
    if (!reported_.insert(key).second) return;
    Log::Error("hit routing: " + body.Path() + " " + message);
}

}  // namespace pb
