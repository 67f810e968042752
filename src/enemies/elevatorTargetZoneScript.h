#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "round/LiftZone.h"

namespace pb {

class AudioSource;
class Collider;
class EnemyController;
class GameObject;

/// A lift of the treetops arena, on the trigger zone at its foot (the object tagged "elev1" …
/// "elev4" that lift chickens run to). A running chicken in lift mode that enters the zone stops
/// and joins the queue; the first in the queue walks onto the platform's boarding spot, rides up
/// (or down, `topToDown`), is let off at the other stop and runs on for the player; the platform
/// waits there 1.4 s (while a frozen rider thaws, longer) and comes back for the next one.
class elevatorTargetZoneScript : public Behaviour, public LiftZone {
  public:
    /// How fast a queued chicken walks onto the boarding spot, metres per second.
    static constexpr float kBoardingSpeed = 1.7f;
    /// It boards once its x is this close to the spot's, metres.
    static constexpr float kBoardingReach = 0.1f;
    /// The platform's wait at the other stop after the rider is let off, seconds.
    static constexpr float kStopWait = 1.4f;
    /// The wait set again every frame while the rider is frozen, seconds.
    static constexpr float kFrozenWait = 25.0f;

    Ref<GameObject> padObj;               ///< kept for the scenes; no behaviour
    bool enemyWaiting = false;            ///< kept for the scenes; no behaviour
    bool doWaitEnterOnce = false;         ///< kept for the scenes; no behaviour
    bool enemyIn = false;                 ///< a chicken rides the platform
    bool doOnce = false;                  ///< the riding chicken has been let off
    int chickCount = 0;                   ///< chickens queued or riding
    Ref<GameObject> plat;                 ///< the platform; child 0 the boarding spot, child 1 the sound
    Ref<GameObject> platTop;              ///< the platform's upper stop
    Ref<GameObject> platBottom;           ///< … and its lower stop
    bool platActive = false;              ///< the platform is away from the bottom
    bool platWait = false;                ///< kept for the scenes; no behaviour
    bool platUp = false;                  ///< the platform moves up (or waits at the top)
    float timeLeft = 1.3f;                ///< the wait at the top, seconds
    bool topToDown = false;               ///< the upper stop lies below the lower one (the lift runs down)
    Ref<AudioSource> elevAudSource;       ///< the lift's machine sound (on child 1 of `plat`)
    std::vector<Ref<GameObject>> chicks;  ///< the queue; entry 0 is served
    float speed = 2.3f;                   ///< platform speed, metres per second

    /// Creation: finds the machine sound on the platform.
    void Awake() override;
    /// Serves the queue and moves the platform.
    void Update() override;
    /// A lift chicken reaching the zone joins the queue and stops.
    void OnTriggerEnter(Collider& other) override;

    /// Takes `ch` out of the queue; `inEle`: it was on the platform, which then finishes its way
    /// and comes straight back. A chicken that is not in the queue changes nothing.
    void SendChickOut(GameObject* ch, bool inEle);
    /// LiftZone: the platform's speed.
    void SetLiftSpeed(float s) override { speed = s; }

    /// Whether entry 0 of the queue stands on the platform (boarded and not yet let off).
    bool FirstIsRiding() const { return platActive && !doOnce; }

    static void Fields(Reflect<elevatorTargetZoneScript>& r);

  private:
    /// Queue entries whose chicken is gone or back in the pool leave as if sent out.
    void DropLostChickens();
    void ServeQueue(float dt);
    void Board(GameObject& chicken, EnemyController* ec);
    void MovePlatform(float dt);
    void PauseSound();
    void PlaySound();
};

}  // namespace pb
