#pragma once
#include <cstdint>
#include <vector>

#include "persist/Entries.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"
#include "round/Freezable.h"
#include "round/GameNames.h"

namespace pb {

class Animator;
class AudioSource;
class Collider;
class GameObject;
class Rigidbody;
class TargetE2;
class WaveSpawner;

/// The jumping chicken's legs: it hops along one of the round's three jump routes (the round
/// controller's jumpPointsG1..G3), picked by the start zone it is spawned in ("g11", "g21", "g31").
/// Each hop is a ballistic arc that peaks `h` above its take-off point; from the apex the chicken
/// glides straight onto the next point, waits there 0.5 to 2 s and hops on. The last point of a
/// route lies inside the player's trigger. Also the freeze (5 s in an ice block, dropping to the
/// ground) and the height cut-off. Lives on the chicken's root next to its TargetE2.
class Enemy2Controller : public Behaviour, public Freezable {
  public:
    /// Seconds a freeze lasts (a new freeze starts it again).
    static constexpr float kIceSeconds = 5.0f;
    /// Seconds after the take-off from the start zone before the glide may begin.
    static constexpr float kTakeOffSeconds = 1.0f;
    /// How close to a point counts as standing on it, metres.
    static constexpr float kOnPoint = 0.02f;
    /// The shortest and longest wait on a point, seconds.
    static constexpr float kWaitMin = 0.5f, kWaitMax = 2.0f;

    Ref<Rigidbody> rb;                        ///< the chicken's own body (looked up when empty)
    float f_RotSpeed = 3;                     ///< turning factor toward the next point
    bool enter = false;                       ///< just landed or just taken off: no glide yet
    int count = 1;                            ///< index of the point it heads for
    float rotSpeed = 0;                       ///< kept for scenes; nothing reads it
    float moveForwardSpeed = 3;               ///< glide speed onto a point (2 from the third hop on)
    Ref<Animator> parentAni;                  ///< the rig's parent animation (stopped while frozen), optional
    std::vector<Ref<GameObject>> jumpPoints;  ///< the route, from the round controller
    Ref<TargetE2> t2;                         ///< the chicken's target (same object)
    bool slow = false;                        ///< the one velocity reset of this life's first glide has run
    bool slowFall = false;                    ///< gliding (physics off)
    Ref<GameObject> gm;                       ///< the round controller's object
    Ref<WaveSpawner> ws;                      ///< the round controller on `gm`
    Ref<AudioSource> source;                  ///< the spring and the last cluck
    AssetRef<AudioClip> boingClip;            ///< the spring of every hop
    AssetRef<AudioClip> cluckExplo;           ///< the last cluck before the explosion
    float seconds = 0;                        ///< the last wait on a point
    float h = 6;                              ///< apex height of the next hop above its take-off point
    float gravity = -18;                      ///< vertical gravity of the hops (the world's, set at each hop)
    bool g1 = false, g2 = false, g3 = false, g4 = false, g5 = false,
         g6 = false;                            ///< route flags (apex heights)
    bool isIn = false;                          ///< in its route: the frame steps run
    bool lvl9DoOnce = false;                    ///< level scene 9's first glide has happened this life
    bool stopAll = false;                       ///< movement stopped (dying or frozen)
    Ref<GameObject> iceCubeObj;                 ///< ice block shown while frozen
    bool iceCubeOnOff = false;                  ///< frozen
    float holdSpeed = 0;                        ///< kept for scenes; nothing reads it
    float iceTimeLeft = kIceSeconds;            ///< seconds of ice left
    AssetRef<Template> shardBurst;              ///< made where the ice breaks
    bool wasInWaitInZoneWhenFrozen = false;     ///< a wait on a point ended while frozen
    std::vector<AssetRef<AudioClip>> shatters;  ///< ice breaking
    std::vector<AssetRef<AudioClip>> freeze;    ///< ice forming
    AssetRef<AudioClip> shatterClip;            ///< the ice sound chosen last
    Ref<AudioSource> iceSource;                 ///< plays the ice sounds
    bool watchGPointIfIce = false;  ///< after the ice breaks on the way to point 1, glide (level scene 5)
    float maxHeight = 11;           ///< height above which the climb is cut off
    bool failsafeOnce = false;      ///< the cut-off has acted during this hop

    /// Creation: finds the round controller, the body and the target.
    void Awake() override;
    /// Activation: a fresh life waiting for its start zone.
    void OnEnable() override;
    /// Deactivation: the ice goes.
    void OnDisable() override;
    /// The route steps (apex height, turning, glide, landing), the ice timer and the cut-off.
    void Update() override;
    /// A start zone ("g11", "g21", "g31"): takes that route with the level's settings and hops.
    void OnTriggerEnter(Collider& other) override;

    /// The freeze bomb: the freeze sound, the blue hit marker, then IceOnOffVoid(true).
    void IcedChicken() override;
    /// Its freeze detector's tag.
    const char* FreezeDetectorTag() const override { return names::tag::kFreezeDetect2; }
    /// Freezes (drops in its ice block for 5 s; a new freeze refreshes) or thaws (glides or hops on).
    void IceOnOffVoid(bool on);
    /// The killing hit: the last cluck, once.
    void AboutToExplode();
    /// The next hop, toward jumpPoints[count]; nothing when the route has no such point.
    void Launch();
    /// The launch velocity of a hop from here toward jumpPoints[count] (zero without that point).
    Vector3 CalculateLaunchVelocity();

    /// The launch velocity of a hop from `from` to `to` that peaks `height` above `from` under the
    /// vertical gravity `g` (negative). Never NaN: a point above the apex falls in no time (the
    /// arc ends at the apex and the glide does the rest), and a hop with no flight time at all
    /// goes straight up.
    static Vector3 LaunchVelocity(const Vector3& from, const Vector3& to, float height, float g);

    /// The point the chicken heads for; nullptr when `count` is past the route or the route is empty.
    GameObject* NextPoint() const;

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<Enemy2Controller>& r);

  private:
    void SetUp();
    void TakeRoute(GameObject& zone);
    void ApexHeight();
    void TurnToward(const Vector3& point, float rate);
    void Glide(const Vector3& point, float dt);
    void Land();
    void SetGlide(bool on);
    void SetAnimationSpeed(float speed);
    void ShowShadow(bool on);
    Sequence WaitOnPoint();
    Sequence TakeOff();

    bool setUp_ = false;
    Entries level_;  ///< the save record as the scene was entered: which level scene this is
    bool gliding_ = false;
    bool standing_ = false;  ///< on a point (or where it was spawned) between hops: held still
    Ref<Animator> ani_;
    SequenceHandle takeOff_;
    const GameObject* lastZone_ = nullptr;
    std::uint64_t lastZoneFrame_ = 0;
};

}  // namespace pb
