#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/ObjectId.h"
#include "round/HitReceiver.h"

namespace pb {

class GameObject;
struct RaycastHit;

/// Where a ray weapon's hit goes: the one table that turns the two tags of a hit (the tag of the
/// struck body and the tag of the struck collider's own object) into a damage amount and a hit
/// zone for the hit target. The machine gun uses it now; the shotgun and the sniper rifle use the
/// same table.
///
/// Every row ends in the target's HitReceiver (on the body, or on the body or above it where the
/// row says so), whatever the kind: each kind forwards to its own damage method. Tag comparisons
/// are plain string equality. Runs on the game thread.
class HitRouting {
  public:
    /// Which of the weapon's damage numbers a row deals.
    enum class Amount : int {
        Body,    ///< a running chicken's body (`damage`)
        Head,    ///< head hits, saucers and big chickens (`damageH`)
        E2Body,  ///< a type-2 chicken's body (`damageE2`)
        Heavy,   ///< barrel chickens, TNT barrels and army chickens (`damageB`)
        Hat,     ///< the peeking big chick's hat box (`damageHat`)
        Boss,    ///< the boss's body and eyes (the weapon's boss amount)
    };
    /// The hit sound a row plays.
    enum class Sound : int {
        Flesh,     ///< the weapon's flesh hit (`GHit`)
        Electric,  ///< the TNT barrel's electric hit (`ElectricHit`)
    };
    /// How a row treats the struck collider's own tag.
    enum class ColliderRule : int {
        Any,     ///< whatever the collider's tag
        OneOf,   ///< only through a collider tagged with one of `colliderTags`
        NoneOf,  ///< only through a collider tagged with none of `colliderTags`
    };

    /// One row of the table. Strings are static literals.
    struct Route {
        const char* bodyTag;
        ColliderRule rule;
        std::array<const char*, 2> colliderTags;  ///< unused slots are nullptr
        const char* receiver;                     ///< the kind's hit target (named in scene-fault messages)
        bool searchAncestors;                     ///< look on the body and then its parents
        Amount amount;
        HitZone zone;
        Sound sound;
    };

    /// The weapon's damage per kind of row, in health points.
    struct Damages {
        float body = 0;
        float head = 0;
        float e2Body = 0;
        float heavy = 0;
        float hat = 0;
        float boss = 0;

        /// The amount for one kind of row.
        float Of(Amount a) const;
    };

    /// The rows that dealt damage for one hit, in table order.
    struct Result {
        int count = 0;                   ///< rows applied (0: no damage, no marker, no sound)
        std::array<Sound, 16> sounds{};  ///< the hit sound of each applied row
    };

    /// Every row, in order.
    static const std::vector<Route>& Table();

    /// Whether `row` applies to a hit of a body tagged `bodyTag` through a collider tagged
    /// `colliderTag`.
    static bool Matches(const Route& row, std::string_view bodyTag, std::string_view colliderTag);

    /// Routes one hit: `body` is the object of the physics body that owns the struck collider
    /// (the collider's own object when it has none), `collider` the struck collider's own object.
    /// Every matching row whose HitReceiver is found deals its amount at its zone. A matching row
    /// without its receiver (a scene fault) is logged once per object and deals nothing.
    Result Apply(GameObject& body, GameObject& collider, const Damages& damages,
                 const std::optional<HitPlace>& place = std::nullopt);
    /// Apply for a ray from `from` (no collider: nothing happens); the receiver learns the hit point.
    Result Apply(const RaycastHit& hit, const Damages& damages, const Vector3& from);

    /// The object whose tag counts as the body of a ray hit (nullptr without a collider).
    static GameObject* BodyOf(const RaycastHit& hit);

  private:
    bool Deal(const Route& row, GameObject& body, float amount, const std::optional<HitPlace>& place);
    void Fault(const GameObject& body, const std::string& message);

    std::unordered_set<std::uint64_t> reported_;  ///< objects already logged as scene faults
};

}  // namespace pb
