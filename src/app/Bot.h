#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace pb {

class Camera;
class Collider;
class Engine;
class FirstPersonController;
class GameObject;
class Player;
class WaveSpawner;
class deathMenu;

/// The --bot player: plays a level round through the same inputs a player uses. Before the round it
/// clicks the start menu's "PlayButton" (a UI click at its centre, like the console's `click`). While the
/// round plays it picks the nearest living chicken (active objects tagged "Enemy", "Enemy2", "Enemy3" or
/// "Enemy4" whose "alive" flag, where they have one, is set) that lies in the camera's view and that a ray
/// from the camera reaches, turns the view onto it and holds the "Fire" binding's key while the crosshair is
/// on it. It turns the view by feeding the input layer: the virtual gyroscope in gyroscope aiming, a finger
/// dragging the touch area in touch aiming; it never sets the camera or calls the gun. It may overheat the
/// gun and die like a player. The round is over when it is won (`levelFinish`) or when the player has stayed
/// dead for 3 s of running game (the revive offer pauses the game, so it does not count; in a scene with an
/// end screen the bot waits for the screen's results instead and logs its result lines). With `levels` above
/// 1 a won round is not the end: the bot waits for the end screen's "ContinueButton", clicks it and plays the
/// level the game loads next, until it has won `levels` rounds (or lost one).
///
/// An engine system (made by Attach, owned by the engine) that runs first in PreUpdate, so the UI handles
/// its pointer events in the same frame. Log lines start with "bot: ".
class Bot : public EngineSystem {
  public:
    static constexpr int kPointer = 9100;             ///< the bot's UI pointer (menu clicks)
    static constexpr std::int64_t kFinger = 0x7B07;   ///< the bot's finger (touch aiming)
    static constexpr float kMaxTurnPerFrame = 15.0f;  ///< degrees: the quickest flick of the bot's wrist
    static constexpr float kLostAfter = 3.0f;         ///< seconds dead while the game runs: the round is lost
    /// The same where the scene has an end screen: the bot waits for its results (the fall, the last
    /// 1.5 s and the screen's own 2 s), and this long only if the screen never shows them.
    static constexpr float kLostAfterWithEndScreen = 20.0f;

    /// Whether the bot starts each input frame itself: true when nothing else does (headless and
    /// screenshot runs), false in the interactive window (its event loop does) and in console runs (the
    /// console does, after each frame it steps).
    bool beginsInputFrames = true;
    /// Won rounds to play in a row, continuing through the end screen after each but the last.
    int levels = 1;

    /// Makes (or finds) the engine's bot.
    static Bot& Attach(Engine& engine, bool beginsInputFrames, int levels = 1);

    /// PreUpdate only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PreUpdate; }
    /// Before the UI, so its clicks and touches are handled in the same frame.
    int Order() const override { return -1000; }
    /// One frame of playing.
    void Run(SystemPhase phase, float dt) override;
    /// Lets go of everything and starts over with the next scene.
    void OnSceneUnloaded() override;

    /// The round has ended (won, or lost for good).
    bool finished() const { return finished_; }
    /// The round ended in a win.
    bool won() const { return won_; }
    /// The chicken the bot aims at this frame (nullptr when none).
    GameObject* target() const { return target_.get(); }
    /// Whether the bot holds the Fire key.
    bool firing() const { return fireHeld_; }
    /// Chickens that stopped living while the bot was shooting at them (this round).
    int kills() const { return kills_; }
    /// Rounds won so far (kept across the scene changes of continuing).
    int roundsWon() const { return roundsWon_; }

    /// The nearest living chicken in the view of `camera` that a ray from the camera reaches; nullptr when
    /// there is none.
    static GameObject* ChooseTarget(const Camera& camera);
    /// The same among `chickens` (all living); `bot` (when given) keeps their colliders between calls.
    static GameObject* ChooseAmong(const Camera& camera, const std::vector<GameObject*>& chickens,
                                   Bot* bot = nullptr);
    /// Where to aim at a chicken: the middle of its colliders (or a little above its feet without any).
    static Vector3 AimPoint(const GameObject& chicken);
    /// Whether an active chicken is alive: no component of it has a reflected "alive" flag that is false.
    static bool Living(const GameObject& chicken);

  private:
    enum class Aiming { None, Gyroscope, GyroscopeSensitive, Touch };

    void FindRound();
    /// Clicks the centre of the active object named `name` once per kClickEvery; false when none is shown.
    bool PressButton(const char* name, float now);
    void Play(float now);
    void Aim(Camera& camera, Aiming aiming);
    void Drag(Vector2 degrees);
    bool OnTarget(const Camera& camera, const GameObject& chicken) const;
    /// AimPoint with the chicken's colliders looked up once per scene search.
    Vector3 KnownAimPoint(const GameObject& chicken);
    void Finish(const std::string& outcome, float now);
    /// Logs the result lines a lost round's end screen shows (the waves, or the kills and the best).
    static void LogResult(const deathMenu& screen);
    void HoldFire(bool hold);
    void LiftFinger();
    void Idle();
    int FireKey();
    /// Every object tagged "Enemy" … "Enemy4", active or not (one pass over the scene).
    static std::vector<GameObject*> AllChickens();
    /// The living chickens among them, from a list refreshed every kRescanFrames.
    std::vector<GameObject*> LivingChickens();

    Ref<WaveSpawner> round_;
    Ref<deathMenu> endScreen_;
    Ref<Player> player_;
    Ref<FirstPersonController> look_;
    Ref<GameObject> target_;
    static constexpr int kRescanFrames = 60;     ///< frames between scene searches
    static constexpr int kGlanceFrames = 6;      ///< frames between choices of a chicken
    static constexpr int kFullRescanEvery = 10;  ///< searches skipped at most while no object was made
    std::vector<Ref<GameObject>> known_;         ///< chickens found by the last scene search
    std::uint64_t scannedAtMade_ = 0;            ///< the engine's objectsMade() at that search
    struct KnownColliders {
        Ref<GameObject> chicken;
        std::vector<Ref<Collider>> colliders;
    };
    std::unordered_map<const GameObject*, KnownColliders> colliders_;  ///< by chicken, since that search
    int fullRescanIn_ = 0;
    int rescanIn_ = 0;
    bool targetVisible_ = false;
    Ref<GameObject> aimFor_;  ///< the chicken `aimLocal_` was measured on
    Vector3 aimLocal_;  ///< its aim point in its own space  ///< the chosen chicken was in view at the last
                        ///< glance
    bool cooling_ = false;      ///< waiting for the gun to cool before firing again
    Ref<GameObject> lastShot_;  ///< the chicken last fired at, to count it when it stops living
    float nextSearch_ = 0;      ///< real time of the next scene search
    float nextClick_ = 0;       ///< real time of the next PlayButton click
    float startedAt_ = 0;
    float deadFor_ = 0;  ///< seconds of running game the player has been dead
    bool playing_ = false;
    bool finished_ = false;
    bool won_ = false;
    bool waitingForEnd_ = false;  ///< the last wave is cleared: waiting for the end screen's results
    bool continuing_ = false;     ///< won, clicking the end screen's continue button
    int roundsWon_ = 0;
    bool wasDead_ = false;
    bool saidWaiting_ = false;
    bool fireHeld_ = false;
    int fireKey_ = 0;  ///< 0 unknown yet, -1 none
    int kills_ = 0;
    // The finger of touch aiming.
    bool fingerDown_ = false;
    int fingerFrames_ = 0;
    int pressSpot_ = 0;
    Vector2 fingerAt_, fingerFrom_;  ///< screen pixels, y down
};

}  // namespace pb
