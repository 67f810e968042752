#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/ObjectId.h"
#include "round/HitReceiver.h"

namespace pb {

class GameObject;
struct RaycastHit;

/// Where a ray weapon's hit goes: a table that turns the two tags of a hit (the tag of the struck
/// body and the tag of the struck collider's own object) into a damage amount and a hit zone for
/// the hit target. Each ray weapon has its table (the machine gun's, the sniper rifle's, the
/// shotgun's): the same kinds, differing in which collider tags count and which of the weapon's
/// numbers a row deals.
///
/// Every row ends in the target's HitReceiver (on the body, or on the body or above it where the
/// row says so), whatever the kind: each kind forwards to its own damage method. Tag comparisons
/// are plain string equality. Runs on the game thread.
class HitRouting {
  public:
    /// Which of the weapon's damage numbers a row deals.
    enum class Amount : int {
        Body,     ///< a running chicken's body (`damage`)
        Head,     ///< head hits, saucers and big chickens (`damageH`)
        E2Body,   ///< a type-2 chicken's body (`damageE2`)
        Heavy,    ///< barrel chickens, TNT barrels and army chickens (`damageB`)
        Hat,      ///< the peeking big chick's hat box (`damageHat`)
        Boss,     ///< the boss's body (the weapon's boss amount)
        BossEye,  ///< the boss's eyes
        Saucer,   ///< a flying saucer (the sniper rifle's own number)
        Big,      ///< a big chicken's body (the sniper rifle's own number)
        Tnt,      ///< a TNT barrel (the sniper rifle's own number)
    };
    /// The hit sound a row plays.
    enum class Sound : int {
        Flesh,     ///< the weapon's flesh hit (`GHit`)
        Electric,  ///< the TNT barrel's electric hit (`ElectricHit`)
        None,      ///< no hit sound (the marker still shows)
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
        float bossEye = 0;
        float saucer = 0;
        float big = 0;
        float tnt = 0;

        /// The amount for one kind of row.
        float Of(Amount a) const;
    };

    /// The rows that dealt damage for one hit, in table order.
    struct Result {
        int count = 0;                   ///< rows applied (0: no damage, no marker, no sound)
        std::array<Sound, 16> sounds{};  ///< the hit sound of each applied row
    };

    /// Routes by the machine gun's table.
    HitRouting() : HitRouting(Table()) {}
    /// Routes by `table` (one of the tables below; it outlives the router).
    explicit HitRouting(const std::vector<Route>& table) : table_(&table) {}

    /// The machine gun's rows, in order: head hits through "E1Head" (the type-2 chicken's too),
    /// saucers and big chickens at the head amount, TNT heavy with the electric sound.
    static const std::vector<Route>& Table();
    /// The layers every weapon's ray passes through whatever its scene mask says: "Ignore Raycast"
    /// and layer 22, where dead chickens lie.
    static constexpr int kPassedLayers =
        static_cast<int>(Layers::Bit(Layers::kIgnoreRaycast) | Layers::Bit(22));
    /// The sniper rifle's rows: the type-2 chicken's head is its "E2Head" collider, a big chicken
    /// is hit through any collider, saucers, big chickens and TNT have their own amounts, and a TNT
    /// hit makes no sound.
    static const std::vector<Route>& SniperTable();
    /// The shotgun's rows: one amount for every chicken through any collider, the saucer only
    /// through its own "Enemy3" collider, the boss's eyes apart from its body.
    static const std::vector<Route>& ShotgunTable();
    /// The rows this router uses.
    const std::vector<Route>& rows() const { return *table_; }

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

    const std::vector<Route>* table_;
    std::unordered_set<std::uint64_t> reported_;  ///< objects already logged as scene faults
};

}  // namespace pb
