#pragma once
#include <string>
#include <utility>
#include <vector>

#include "persist/Entries.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneCheck.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"
#include "round/RoundEndScreen.h"
#include "round/Wave.h"

namespace pb {

class Money;
class WaveMode;

/// The round controller: reads the save record when the level scene loads, finds the scene's
/// spawn points, configures the wave cycle for the chosen level, and from the moment play starts
/// (`playtime`) counts down, spawns the enemies of each wave record from the pool at a randomised,
/// climbing rate, and looks once a second whether the arena is clear. Where the story's waves,
/// endless mode and the boss level differ, it asks its mode (see Mode()); the per-level tuning
/// comes from assets/settings/levels.json (LevelTable).
class WaveSpawner : public Behaviour, public SceneCheck {
  public:
    /// Endless-mode kill counter; 0 at each scene load (with the other shared statics).
    static int chickens;
    /// The trigger the wave banner sets on `lvlAnimator` (the wave text's pulse and the big banner).
    static constexpr const char* kWavePumpTrigger = "LvlPumpTrig";
    /// The win triggers of the level text: its parent's and its own animation.
    static constexpr const char* kLevelTextParentTrigger = "ParentTextTrig";
    static constexpr const char* kLevelTextTrigger = "ChildTextTrig";
    /// The key display's pulse when a key arrives.
    static constexpr const char* kKeyPumpTrigger = "keyPump_Trig";

    // --- The cycle --------------------------------------------------------------------------
    std::vector<Wave> waves;  ///< the records of one displayed wave (at least two)
    int nextWave = 0;
    int level = 1;  ///< the displayed wave number
    SpawnState state = SpawnState::COUNTING;
    float waveCountdown = 0;
    float timeBetweenMidWaves = 3;
    float rateIncrementer = 0;
    float Increment = 0;
    float runSpeed = 2;
    float chungSpeed = 0.2f;
    int rand = 0;
    int randZone = 0;
    int ufosAllowed = 0;
    int chungsAllowed = 0;
    int e4Chance = 0;
    std::vector<int> lvlChungBaseChance;
    bool infinitMode = false, bossMode = false, ufoMode = false;
    bool ufoTypeLvl4 = false, ufoTypeLvl5 = false, ufoTypeLvl6 = false;
    int holdLvl6Lights = 0;  ///< level scene 6's first side: 1 left, 2 right
    bool playtime = false;
    bool levelFinish = false, waveBreaker = false, bossDead = false, mgTut = false, delayFinalHealth = false;
    bool E1Cancel = false, E2Cancel = false, E4Cancel = false, ufoCancel = false, bigCancel = false;
    bool chungLowerChanceMode = false;
    bool e4Iced = false;
    int e1SpawnNum = 0;
    /// The barrel chicken comes after a displayed wave when a draw from 0 to 99 is at least this (a
    /// 12 % chance; 0 sends it after every wave, above 99 never).
    int barrelChickenFrom = 88;

    // --- Spawn points (found at set-up) ------------------------------------------------------
    std::vector<Ref<GameObject>> spawnPoints, jumpSpawnPoints, chungSpawnPoints, barrelPoints;
    std::vector<Ref<GameObject>> spawnPointsR, spawnPointsL, jumpPointsG1, jumpPointsG2, jumpPointsG3,
        ufoPoints, barrelPointsTnt;

    // --- Scene references -------------------------------------------------------------------
    Ref<Text> levelText, mapLevelText, keyText;
    Ref<Text> bannerText;  ///< the big wave banner in the middle of the screen (the wave text's words)
    Ref<GameObject> keyParentObj, keySoundTracker, lvlObj, levelTextObj, ring, confetti, crosshair,
        crosshairHit, pauseButton, deathMenuObj, shootButton, BarrelChicken, coinSysObj;
    AssetRef<Template> Enemy3;  ///< the flying-saucer template
    Ref<Animator> keyAnimator, lvlAnimator, LevelTextParent, LevelText, bigChik, bigChikChild;
    Ref<AudioSource> source1, source2, sourceMusic, sourceBig;
    AssetRef<AudioClip> applause, horn, cluckReverb, keyGotSound, applause_LesShout, footstepRumble;
    Ref<RoundEndScreen> dm;
    Ref<GameObject> BigHat, SantaHat, PumpkinHat, BigChickHitbox;

    // --- TNT spots (endless mode) -------------------------------------------------------------
    AssetRef<Template> tntInfinite;                    ///< the TNT barrel template
    std::vector<Ref<GameObject>> barrelInfiniteSpawn;  ///< the barrel standing on each spot (3 slots)
    int randoNumberForTnt = 0;                         ///< the last draw of the spot loop
    bool tnt1Wait = false, tnt2Wait = false, tnt3Wait = false;  ///< the spot cools down

    // --- Working state (the controller's own; reflected so tests and the console can read it) --
    float searchCountdown = 1;
    int e2Rand = 0, e4Rand = 0;
    int chungLvl789 = 0;
    bool noPlayChick2 = false, noPlayChick3 = false, noPlayChick4 = false;
    bool sideAtaTime = false, rightTime = false, lvlSpaceBothSides = false;
    int sideAtaTimeRightCount = 0, sideAtaTimeLeftCount = 0, oddEvenThing = 0;
    bool extraDelayOnStart = false, redoWaveCountdownNumber = false;
    bool cue1 = false, cue2 = false, cue3 = false;
    bool chungCue = false, nextE4LongDelay = false, chungMidQuiet = false, letE4Spawn = false;
    int e1countUntile4 = 0;
    Ref<GameObject> spawn, spawnSave;
    bool notAllowedUp = false;
    Ref<GameObject> ufo1, ufo2, ufo3;
    bool ufo1Cancel = false, ufo2Cancel = false, ufo3Cancel = false;
    bool ufoHiOnce = false;
    bool bossAttack3 = false, lowDone = false, upDone = false;
    float bossRateLower = 0, bossRateUpper = 0, bossSpeedKeep = 0;
    bool doMusic2Once = false;
    bool keyTracker = false;       ///< the key-sound tracker follows a carrier
    bool keyAllowed = false;       ///< a key carrier may be chosen (40 s after the last one)
    int keyRand = 99;              ///< a spawn whose `rand` reaches this may carry the key (97 or 99)
    bool doKeyOn = false;          ///< working flag of the carrier choice: the level still has a key
    Ref<GameObject> blackkImgTut;  ///< the black overlay that opens the machine-gun tutorial screen
    int oldChickCount = 0;
    int spawnedThisRecord = 0;  ///< spawn ticks of the running record (for tests and the console)
    /// Where the level-scene flags of the save record pointed at set-up.
    int sceneNumber = 0;  ///< 1..9 for level scenes 1..9, 0 in the boss level
    int selectLevel = 0, lvlnum = 0;
    bool scene6 = false, scene7 = false, scene9 = false, sceneUfo = false;

    // --- Lifecycle ----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;

    // --- Operations -----------------------------------------------------------------------------
    /// Listens to the round's events (PLAY, the fire tutorial's end, the player's death and revive).
    void ListenToTheRound();
    /// Finds the scene's points and props by tag (first frame).
    void AssignElements();
    /// The per-level configuration (first frame, after AssignElements).
    void LoadSceneStart();
    /// The HUD layout for endless mode or the story, by the save record's endless flag (not the mode);
    /// outside endless mode starts the big chick's peek.
    void CheckLvlTextType();
    /// The switch to the endless form of the cycle; the mode decides what it changes (the story
    /// levels' endless mode, EndlessWaves, or the boss level's form, BossWaves).
    void ChangeThingsToInfinitMode();
    /// Nothing spawns any more.
    void DisableSpawner();
    /// While spawning: the running record stops at its next tick and the cycle stays stopped.
    void CheckWhatStateOnQuit();
    /// Starts the cool-down of flying-saucer slot `num` (1, 2; anything else means 3).
    void StartE3Cooldown(int num);
    void StartRumble();
    void StopRumbleFull();
    void StopRumble();
    void DeadShake();
    /// The boss's stage changes (2, 1, 0).
    void BossHealthLevel(float blvl);
    /// The boss's rate burst; the per-frame ramp brings the bounds back.
    void BossAttack3(float a3Lower, float a3Upper, float a3Speed);
    /// Puts the wave text back to its remembered scale and hides the ring.
    void UnpauseResetPump();
    /// Takes the key-sound tracker back (parents it to the controller) and clears `keyTracker`;
    /// the carrier's target calls it when its key is lost or won.
    void keyTrackerRemove();
    /// Wave-record completion.
    void WaveCompleted();
    /// A TNT barrel on spot `tntNo` (1..3; others are ignored) blew up: the spot cools down for
    /// 10 to 19 s before the spot loop may put a new barrel there.
    void tntBarrelDelay(int tntNo);
    /// Starts the spot loop of endless mode: every 6 to 9 s a 30 % draw puts a barrel on a free spot.
    void StartTntSpots();

    // --- Level completion and keys ----------------------------------------------------------
    /// Starts the win sequence (once a round): the last wave of a story level, the boss's death.
    void runWavesComplete();
    /// The win sequence: a second's grace while the player is dying, then the horn, applause,
    /// the level reward, confetti and, 2.5 s after the horn (boss level: 3.8 s before and 4.3 s
    /// after it), the end-of-round screen as a win.
    Sequence WavesCompleted();
    /// The key display: ": n/3" for the selected level; `visual` (the flying key arrived) plays
    /// the key sound and pulses the display, otherwise the carrier odds follow the count.
    void RegisterKey(bool visual);
    /// Kept for the scenes; does nothing.
    void CalculateKeyLevelAvailable();
    /// No carrier for 40 s from now, then carriers may come again.
    void StartKeyWait();
    /// Endless mode, a running chicken just placed: maybe it carries the level's key.
    void MaybeHandKey(GameObject& chicken);
    /// Keys won on map level `selectLevel` (1..10) in the record; -1 outside the map.
    static int KeysOfLevel(const Entries& e, int selectLevel);
    /// The level reward of a won story level: (index, replay) by the newest-level rule.
    static std::pair<int, bool> StoryReward(const Entries& e);

    /// The form of the cycle that `bossMode` and `infinitMode` stand for now (boss first).
    const WaveMode& Mode() const;
    /// Shows the wave banner a second from now: `lvlAnimator`'s pulse trigger, `cluckReverb` on
    /// `source1`, and the "Wave: n/target" words on the wave text and the big banner.
    void StartWaveBanner();
    /// Sets the HUD's wave text (nothing without one).
    void SetLevelText(const std::string& text);

    /// The number of displayed waves of this level (targets[lvlnum]); 0 when unknown.
    int TargetWaves() const;
    /// The shown level number ("Level 4" for map level 5).
    static int ShownLevelNumber(int selectLevel);

    /// The level scene number a scene name stands for: 1..9, 10 for the boss arena, 0 for others.
    static int LevelSceneOf(const std::string& sceneName);
    /// Level scenes must hold every tagged object and point group the set-up looks up.
    void CheckScene(const SceneCheckContext& scene, std::vector<std::string>& problems) const override;

    static void Fields(Reflect<WaveSpawner>& r);

    // The spawn steps of one tick (public so tests can drive them with chosen draws).
    /// Running chicken at a drawn spawn point (never the one used last).
    void InstantiatePooledEnemy1();
    /// Maybe a jumping chicken, by the current draws and the jump groups' cool-downs.
    void SpawnEnemy2();
    /// Maybe a big chicken, by the current draws, the limit and the cool-down.
    void SpawnEnemy4();
    /// Flying saucers into free slots (`checkAllowance`: only up to ufosAllowed).
    void InstantiatePooledEnemy3(bool checkAllowance);
    /// Level scene 6: the side of the coming wave (never three times the same side in a row).
    void ChooseSide();

  private:
    bool tntSpotsOn_ = false;  ///< the spot loop runs (it is started once)
    bool EnemiesAreAlive();
    /// The wave counter's words: "Wave: " + level + "/" + target.
    std::string WaveWords(int target) const;
    /// Wave-record completion while the machine-gun tutorial is due.
    void HoldForFireTutorial();
    /// The object tagged "MainCamera" (the player's camera), found once.
    Sequence SpawnWave(int record);
    void LaunchJump(int group);
    void InstantiatePooledEnemy2(int group);
    void InstantiatePooledEnemy4();
    Sequence JumpCooldown(int group, float seconds);
    Sequence ChungCooldown(float seconds);
    Sequence HoldBigChickens();
    Sequence UfoCooldown(int slot, int seconds);
    Sequence PeekLoop();
    Sequence TntSpotLoop();
    Sequence TntSpotCooldown(bool& wait);
    Sequence Peek();
    Sequence RumbleCycle();
    Sequence Shakes(int count);
    Sequence WaveBanner();
    Sequence KeyWait();
    /// The win's horn and applause; the end screen's bomb buttons go.
    void WinFanfare();
    /// The trains of level scene 8 stop for good; the level reward goes into the round.
    void PayLevelReward();
    std::vector<Ref<GameObject>> ChildrenOfTagged(const std::string& tag, bool required);
    /// The map level's row of the level table over the scene's values.
    void ApplyLevelRow();

    Vector3 levelTextPos_, levelTextScale_ = Vector3::one;
    bool rumbleStopped_ = false;
    bool setupDone_ = false;
    bool brokenScene_ = false;
    bool winStarted_ = false;  ///< the win sequence runs once a round
};

}  // namespace pb
