#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/Vector2.h"

namespace pb {

struct Entries;
class Button;
class Gun;
class Money;
class PauseScript;
class Player;
class RectTransform;
class Text;
class UpgradeShop;
class WaveSpawner;

/// The start menu of a level scene: the level waits behind it (the round controller does not
/// run until `playtime`), and its play button starts the round in the same scene.
///
/// Set-up (Awake) makes the device checks of the first start and lays the menu out; the first
/// start of all shows the simplified menu (a big PLAY) with the full menu moved out of sight.
/// The scene start (Start) fills the key texts, places the endless switch, greys what the boss
/// level cannot use and leaves the scene paused behind the menu. PLAY (`Play`) resumes the game and
/// starts the round (`CheckAndChangeMode`); the endless switch (`InfinityModeOnOff`) slides its
/// knob and the key panel frame by frame, in real time, so it works while the game is paused.
///
/// Links left unset are taken from the round context (the round controller, the player, the coin
/// counter), the player's machine gun and the scene's pause controls. PLAY raises the round's
/// `playStarted` event. The developer operations work only when the build setting
/// "developerButtons" is true; otherwise they refuse and their buttons are removed at set-up.
class menu : public Behaviour {
  public:
    /// Heights of the endless switch's knob (on, off) and its x.
    static constexpr float kKnobOnY = 29.7f;
    static constexpr float kKnobOffY = -17.8f;
    static constexpr float kKnobX = -1.1f;
    /// The key panel's x when slid out (endless on) and tucked in (off).
    static constexpr float kKeyPanelOnX = -244.0f;
    static constexpr float kKeyPanelOffX = -135.0f;
    /// Real seconds the black curtain stays at the scene start, and before the start sequence runs.
    static constexpr float kCurtainSeconds = 2.0f;
    static constexpr float kStartSequenceSeconds = 0.25f;
    /// Presses of the hidden unlock button when the build does not set "developerPressCount".
    static constexpr int kDefaultDeveloperPresses = 10;

    Ref<WaveSpawner> ws;     ///< round controller
    Ref<Player> pl;          ///< the player
    Ref<Gun> gun;            ///< the machine gun
    Ref<Money> mon;          ///< coin counter
    Ref<PauseScript> ps;     ///< pause controls (looked up in the scene)
    Ref<GameObject> lufObj;  ///< the look target of the first round (shown while `lookFailsafe` is 0)
    Ref<UpgradeShop> shop;   ///< the level's upgrade shop

    // --- The menu's own objects ------------------------------------------------------------------
    Ref<GameObject> simpleMenuObj;     ///< the simplified first-run menu
    Ref<RectTransform> normalMenu;     ///< the full menu (moved 1000 down while the simple one shows)
    Ref<GameObject> blackCurtain;      ///< black cover of the scene start, hidden after 2 s
    Ref<GameObject> infinitBtnObj;     ///< the endless button (hidden in the boss level)
    Ref<Button> modeSwitch;            ///< the endless switch (greyed in the boss level)
    Ref<RectTransform> switchKnob;     ///< the switch's sliding knob
    Ref<RectTransform> keyPanel;       ///< the key panel sliding out beside the switch
    Ref<GameObject> infinitIndicator;  ///< shown while endless mode is on
    Ref<Button> trophyButton;          ///< the leaderboard button (greyed in the boss level)
    Ref<GameObject> leaderboardCover;  ///< the leaderboard's grey cover while endless mode is off
    Ref<Text> keyTotal;                ///< every key collected
    Ref<Text> instructionKeyTotal;     ///< the same count in the instructions
    Ref<Text> keyLevelAvailable;       ///< this level's keys, "2/3"
    Ref<GameObject> developerButtons;  ///< the developer buttons (removed unless the build allows them)
    Ref<GameObject> TutBlackImg;       ///< the screen tutorial's backdrop (made from "TutorialBackdrop")
    Ref<RectTransform> moneyDisplay;   ///< the coin display (default: the coin counter's Safe/Counter)
    Ref<GameObject> invSphObj;         ///< the debug sky sphere

    // --- Moved by the safe area (each skipped when unset) ----------------------------------------
    Ref<RectTransform> caliMenuSnap;      ///< where the calibrate button stands in the menu
    Ref<RectTransform> settingsButton;    ///< the options button
    Ref<RectTransform> dailyButton;       ///< the daily-reward button
    Ref<RectTransform> keyTotalGroup;     ///< the key total's group
    Ref<RectTransform> levelSelectPanel;  ///< the level-select panel
    Ref<RectTransform> strikeDisplay;     ///< the strike marks (always shifted when linked)
    Ref<RectTransform> pauseGroup;        ///< the pause button group (always shifted when linked)

    // --- State ------------------------------------------------------------------------------------
    bool switchMover = false;       ///< the knob is (or slides to) its on place
    bool switchMoverKey = false;    ///< the key panel is (or slides to) its on place
    bool moving = false;            ///< the knob is sliding
    bool movingKey = false;         ///< the key panel is sliding
    float movementSpeed = 6.0f;     ///< slide step per frame (canvas units)
    bool simpleMenu = false;        ///< the simplified first-run menu is in use
    Vector2 caliOrigin;             ///< where the calibrate button stands during play
    bool isScreenSafeArea = false;  ///< the screen's safe area is smaller than the screen
    int spamPressUnlock = 0;        ///< presses of the hidden unlock button

    // --- What the level-select map reads and sets -----------------------------------------------
    /// The scene's level number for the leaderboard's name (the map sets it before the scene start).
    int thisIsLvlNumber = 0;
    /// "Lvl " + thisIsLvlNumber + " High Score" (set at the scene start).
    std::string EMLeaderboardName;
    Ref<GameObject> RightLvlArrowDummyIndicator;  ///< the hint arrow towards the map's next level
    Ref<GameObject> SelectLvlDummyIndicator;      ///< the hint on the map's select button
    Ref<GameObject> caliBtnObj;                   ///< the calibrate button (default: the aiming HUD's)

    /// The boss hints: with `BossSeen` 2 the right-arrow hint hides and, the first time
    /// (`dummyLvlSelect` 0 → 1, saved), the select-level hint shows; with `BossSeen` 1 the
    /// right-arrow hint shows.
    void DummyRightArrow();

    /// Set-up: upgrade minimums, layout, the first start's device checks and first-run menu.
    void Awake() override;
    /// Shows the calibrate button when aiming by gyroscope.
    void OnEnable() override;
    /// Scene start: LoadSceneStart, the leaderboard name, the start sequence.
    void Start() override;
    /// Slides the knob and the key panel (per frame, whatever the time scale).
    void Update() override;

    /// Resets the menu's scene state: hints, boss greying, curtain, endless switch, key texts,
    /// the weapon in hand, and pauses the scene behind the menu.
    void LoadSceneStart();
    /// The play button: resumes the game, starts the round, hides the menu.
    void Play();
    /// Starts the round (see the .cpp for the steps); neither resumes nor hides the menu.
    void CheckAndChangeMode();
    /// The endless switch: toggles `infinitMode` and slides the knob and the key panel.
    void InfinityModeOnOff();
    /// Puts the key panel at (−135, −67).
    void moveKeyAmount();
    /// The weapon in hand again (after the shop).
    void RepeateStartIfShop();
    /// The shop button: the shop opens, its back button returns here; the menu and the
    /// calibrate button hide meanwhile.
    void ShopBtnFromMenu();
    /// Raises the record's upgrade values to their minimums (saved when one changed).
    void CheckMinUpgradeLvls();
    /// The trophy button: the leaderboards (the game services are not built: logs).
    void ShowLeaderboard();
    /// Ends the screen tutorial's freeze: game time runs, the fire button and heat bar come back.
    void DismissScreenTutorial();

    // --- Developer operations (refused unless the build setting "developerButtons" is true) ------
    /// Counts presses; the threshold press sets the preferences "debugLvl3" and "targetLvl" = 3 and
    /// loads "MainScene". Nothing once "debugLvl3" is set.
    void Secretlvl3UnlockBtn();
    void DebugAddKey();                             ///< TotalKeys + 1
    void DebugDeleteAllPrefs();                     ///< clears the preferences store
    void DebugAddLvl();                             ///< targetLvl + 1 while at most 8
    void DebugMoney();                              ///< MoneyBank + 500,000
    void InvSphOnOff();                             ///< toggles `invSphObj`
    void clipFarShort();                            ///< the main camera's far clip 30 ↔ 1000
    void testRestartBtn();                          ///< the options' quit (not built: logs)
    void TestBtnToMakeLandscape(bool plusautorot);  ///< orientation (the desktop has none: logs)
    void TestBtnToMakePort(bool plusautorot);       ///< orientation (the desktop has none: logs)
    /// Whether the build allows the developer operations.
    static bool DeveloperButtonsAllowed();

    /// The keys of map level `selectLevel` (1..10); 0 for any other number.
    static int KeysOfLevel(const Entries& e, int selectLevel);

    static void Fields(Reflect<menu>& r);

  private:
    void LinkScene();
    void LayOut();
    void FirstStartChecks(Entries& e);
    void PlaceEndlessSwitch(bool on);
    void ShowKeyTexts(const Entries& e);
    void ShowScreenTutorial();
    void StartBossRound();
    void PlaceMoneyDisplay();
    void EndCurtain();
    void RunStartSequence();
    bool Refuse(const char* operation) const;
    /// Runs `step` after `seconds` of real time.
    Sequence AfterRealtime(float seconds, void (menu::*step)());

    bool curtainDone_ = false;
    bool startSequenceDone_ = false;
    bool moneyPlaced_ = false;
};

}  // namespace pb
