/*
 * Turns the tags of a struck body and collider into damage calls by walking a table of rows. Apply
 * resolves a ray hit to its body, tests the rows with Matches, looks up the amount with
 * Damages::Of and passes it to Deal, which finds the HitReceiver and calls TakeHit. The tables are
 * shared by all routers; a router itself holds a pointer to one table and the set of objects it
 * has already logged.
 */
#include "weapons/HitRouting.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "round/GameNames.h"

namespace pb {

namespace {
using A = HitRouting::Amount;
using S = HitRouting::Sound;
using R = HitRouting::ColliderRule;
using Z = HitZone;
namespace T = names::tag;

// The boss's body and both eyes route alike for every ray weapon (each weapon sets its own amounts).
constexpr HitRouting::Route kBossBody{
    T::kBossHitBox, R::OneOf, {T::kBossHitBox, nullptr}, "BossHitTarget", true, A::Boss, Z::Body, S::Flesh,
};
// The eye is recognised by the body tag alone, so the tagged object must be the one BodyOf returns
// for the hit.
constexpr HitRouting::Route kBossEyeL{
    T::kBossEyeHitBoxL, R::Any, {nullptr, nullptr}, "BossHitTarget", true, A::BossEye, Z::LeftEye, S::Flesh,
};
constexpr HitRouting::Route kBossEyeR{
    T::kBossEyeHitBoxR, R::Any, {nullptr, nullptr}, "BossHitTarget", true, A::BossEye, Z::RightEye, S::Flesh,
};
}  // namespace

// The static is built on the first call and lives until the program ends, so the pointer a router
// keeps stays valid. Paired rows use OneOf and NoneOf with the same tag, so exactly one of them
// matches: a kEnemy body struck through a kE1Head collider deals the head amount, through any
// other collider the body amount.
const std::vector<HitRouting::Route>& HitRouting::Table() {
    // body tag, collider rule, collider tags, receiver, on ancestors too, amount, zone, sound
    static const std::vector<Route> table = {
        {T::kEnemy, R::OneOf, {T::kE1Head, nullptr}, "Target", false, A::Head, Z::Head, S::Flesh},
        {T::kEnemy, R::NoneOf, {T::kE1Head, nullptr}, "Target", false, A::Body, Z::Body, S::Flesh},
        {T::kEnemy2, R::OneOf, {T::kE1Head, nullptr}, "TargetE2", false, A::Head, Z::Head, S::Flesh},
        {T::kEnemy2, R::NoneOf, {T::kE1Head, nullptr}, "TargetE2", false, A::E2Body, Z::Body, S::Flesh},
        {T::kEnemy3, R::OneOf, {T::kEnemy3, nullptr}, "Enemy3Controller", false, A::Head, Z::Body, S::Flesh},
        {T::kEnemy4, R::OneOf, {T::kEnemy4, T::kE2Head}, "TargetE4", false, A::Head, Z::Body, S::Flesh},
        kBossBody,
        kBossEyeL,
        kBossEyeR,
        {T::kTnt, R::Any, {nullptr, nullptr}, "tntScript", true, A::Heavy, Z::Body, S::Electric},
        {T::kEnemyB, R::Any, {nullptr, nullptr}, "TargetB", false, A::Heavy, Z::Body, S::Flesh},
        {T::kArmy, R::Any, {nullptr, nullptr}, "armyBarrelChick", false, A::Heavy, Z::Body, S::Flesh},
        {T::kBigHitbox, R::Any, {nullptr, nullptr}, "TargetHat", false, A::Hat, Z::Body, S::Flesh},
    };
    return table;
}

// Both type-2 rows must name the same head tag. Here it is kE2Head, so a kE1Head collider on that
// body falls to the NoneOf row and deals e2Body.
const std::vector<HitRouting::Route>& HitRouting::SniperTable() {
    static const std::vector<Route> table = {
        {T::kEnemy, R::OneOf, {T::kE1Head, nullptr}, "Target", false, A::Head, Z::Head, S::Flesh},
        {T::kEnemy, R::NoneOf, {T::kE1Head, nullptr}, "Target", false, A::Body, Z::Body, S::Flesh},
        {T::kEnemy2, R::OneOf, {T::kE2Head, nullptr}, "TargetE2", false, A::Head, Z::Head, S::Flesh},
        {T::kEnemy2, R::NoneOf, {T::kE2Head, nullptr}, "TargetE2", false, A::E2Body, Z::Body, S::Flesh},
        {T::kEnemy3,
         R::OneOf,
         {T::kEnemy3, nullptr},
         "Enemy3Controller",
         false,
         A::Saucer,
         Z::Body,
         S::Flesh},
        {T::kEnemy4, R::Any, {nullptr, nullptr}, "TargetE4", false, A::Big, Z::Body, S::Flesh},
        kBossBody,
        kBossEyeL,
        kBossEyeR,
        {T::kTnt, R::Any, {nullptr, nullptr}, "tntScript", true, A::Tnt, Z::Body, S::None},
        {T::kEnemyB, R::Any, {nullptr, nullptr}, "TargetB", false, A::Heavy, Z::Body, S::Flesh},
        {T::kArmy, R::Any, {nullptr, nullptr}, "armyBarrelChick", false, A::Heavy, Z::Body, S::Flesh},
        {T::kBigHitbox, R::Any, {nullptr, nullptr}, "TargetHat", false, A::Hat, Z::Body, S::Flesh},
    };
    return table;
}

// One Any row replaces each head and body pair, so a chicken is still dealt one amount per hit. A
// kEnemy3 body struck through a collider with another tag matches no row and gives a count of 0.
const std::vector<HitRouting::Route>& HitRouting::ShotgunTable() {
    static const std::vector<Route> table = {
        {T::kEnemy, R::Any, {nullptr, nullptr}, "Target", false, A::Body, Z::Body, S::Flesh},
        {T::kEnemy2, R::Any, {nullptr, nullptr}, "TargetE2", false, A::Body, Z::Body, S::Flesh},
        {T::kEnemy3, R::OneOf, {T::kEnemy3, nullptr}, "Enemy3Controller", false, A::Body, Z::Body, S::Flesh},
        {T::kEnemy4, R::Any, {nullptr, nullptr}, "TargetE4", false, A::Body, Z::Body, S::Flesh},
        kBossBody,
        kBossEyeL,
        kBossEyeR,
        {T::kTnt, R::Any, {nullptr, nullptr}, "tntScript", true, A::Body, Z::Body, S::Flesh},
        {T::kEnemyB, R::Any, {nullptr, nullptr}, "TargetB", false, A::Body, Z::Body, S::Flesh},
        {T::kArmy, R::Any, {nullptr, nullptr}, "armyBarrelChick", false, A::Body, Z::Body, S::Flesh},
        {T::kBigHitbox, R::Any, {nullptr, nullptr}, "TargetHat", false, A::Body, Z::Body, S::Flesh},
    };
    return table;
}

// The switch has no default, so compilers can warn when a new Amount lacks a case. A number left
// at 0 is still dealt: TakeHit is called with 0 and the row counts.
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
        case Amount::BossEye:
            return bossEye;
        case Amount::Saucer:
            return saucer;
        case Amount::Big:
            return big;
        case Amount::Tnt:
            return tnt;
    }
    return 0;
}

bool HitRouting::Matches(const Route& row, std::string_view bodyTag, std::string_view colliderTag) {
    if (bodyTag != row.bodyTag) return false;
    if (row.rule == ColliderRule::Any) return true;
    bool listed = false;
    // Unused slots are skipped because comparing a string_view with a null pointer is undefined.
    // With NoneOf and only kE1Head listed, a kE1Head collider sets listed and the row fails; an
    // untagged one passes.
    for (const char* t : row.colliderTags)
        if (t && colliderTag == t) listed = true;
    return row.rule == ColliderRule::OneOf ? listed : !listed;
}

// The rigidbody comes first, so a head collider on a child object yields the chicken's own tag as
// body tag while the collider keeps its head tag. Without a rigidbody one object supplies both
// tags.
GameObject* HitRouting::BodyOf(const RaycastHit& hit) {
    if (!hit.collider) return nullptr;
    if (hit.rigidbody) return hit.rigidbody->gameObject();
    return hit.collider->gameObject();
}

HitRouting::Result HitRouting::Apply(const RaycastHit& hit, const Damages& damages, const Vector3& from) {
    GameObject* body = BodyOf(hit);
    // A body is found only when the hit has a collider, so this test also covers the dereference
    // of hit.collider below.
    if (!body) return {};
    return Apply(*body, *hit.collider->gameObject(), damages, HitPlace{hit.point, from});
}

// The loop does not stop at the first match: each matching row deals its damage, so overlapping
// rows for one body tag would add up.
HitRouting::Result HitRouting::Apply(GameObject& body, GameObject& collider, const Damages& damages,
                                     const std::optional<HitPlace>& place) {
    Result result;
    for (const Route& row : *table_) {
        if (!Matches(row, body.tag, collider.tag)) continue;
        if (!Deal(row, body, damages.Of(row.amount), place)) continue;
        // The count keeps rising when the sounds array is full, so readers must bound their index
        // by the array size as well. The longest table has 13 rows, which fits the 16 slots.
        if (result.count < static_cast<int>(result.sounds.size())) result.sounds[result.count] = row.sound;
        ++result.count;
    }
    return result;
}

// The lookup takes whichever HitReceiver the body has; row.receiver is only text for the log
// message. A false return keeps the row out of the result's count and sounds.
bool HitRouting::Deal(const Route& row, GameObject& body, float amount,
                      const std::optional<HitPlace>& place) {
    HitReceiver* receiver =
        row.searchAncestors ? body.GetComponentInParent<HitReceiver>() : body.GetComponent<HitReceiver>();
    if (!receiver) {
        Fault(body, std::string("is tagged \"") + row.bodyTag + "\" but has no " + row.receiver +
                        (row.searchAncestors ? " (on it or above it)" : "") + "; the hit deals no damage");
        return false;
    }
    receiver->TakeHit(amount, row.zone, place);
    return true;
}

void HitRouting::Fault(const GameObject& body, const std::string& message) {
    const ObjectId id = body.id();
    // Index in the high 32 bits and generation in the low ones: index 5, generation 2 gives
    // 0x500000002. Objects that share an index but differ in generation are therefore logged
    // separately.
    const std::uint64_t key = (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
    // The insert fails for a key already present, which keeps repeated hits from filling the log.
    // The set belongs to this router, so another router logs the same object once more.
    if (!reported_.insert(key).second) return;
    Log::Error("hit routing: " + body.Path() + " " + message);
}

}  // namespace pb
