#pragma once
#include <string>
#include <vector>

#include "persist/Entries.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "round/RewardOffer.h"
#include "round/RoundEndScreen.h"

namespace pb {

class UpgradeShop;
class lookUpFailsafeScript;

/// The end-of-round screen: inactive while a round is played, activated when it ends (the
/// player's last strike after a lost round, the round controller's win sequence after a won one).
/// It stops the round, wipes the chickens still running, shows the result (waves, kills and best,
/// the boss), counts the bank up by the round's coins, moves the player's progress on, keeps the
/// loss streak and the best scores, offers the coin reward, sharing and the shop, and continues
/// to the next round through the dispatcher scene "MainScene".
///
/// Activation sees `win` still false on a won round (the win sequence sets it right after showing
/// the screen); the result sequence, whose first outcome step comes 0.5 s later, sees it true.
/// A copy without its result items (`deathItems`) only holds the data (the waves per level) and
/// does nothing when activated. Every other scene link may be missing; its step is skipped.
class deathMenu : public RoundEndScreen, public RewardOffer {
  public:
    /// Coins the reward button pays by the round's coins (barrel bonuses left out).
    static constexpr int kRewardSmall = 5000, kRewardMedium = 10000, kRewardLarge = 15000;
    /// Coins a second of the bank count-up (unscaled time); it snaps within kCountSnap coins.
    static constexpr float kCountSpeed = 4000.0f, kCountSnap = 10.0f;
    /// The scene that picks the next level.
    static constexpr const char* kDispatcherScene = "MainScene";

    // --- Shared by every copy (reset by the start menu through ResetRewardCounters) -------------
    static bool rewardOnce;                            ///< the coin reward was taken
    static float dummyBank2, dummyAdd2, bankPlusAdd2;  ///< the count-up after the reward

    // --- State ---------------------------------------------------------------------------------
    std::vector<int> targets;  ///< displayed waves per `lvlnum` (0..9); every entry at least 1
    std::string nextScene = kDispatcherScene;  ///< the scene continue loads
    bool win = false;
    bool isBossMode = false;
    bool fromShop = false;       ///< re-activated on the way back from the shop: curtain flash only
    int chanceOfPopupShare = 0;  ///< the last share roll, 1..7
    bool autoOpenSare = false;   ///< the share window opens by itself on this screen
    bool canOpenShare = false;
    bool isWave = false;           ///< the result line counts waves (levels) rather than chickens (endless)
    bool blockSharePopup = false;  ///< no automatic share window (set by the clip recorder)
    float addMoney = 0, bankMoney = 0, dummyBank = 0, dummyAdd = 0, bankPlusAdd = 0;
    float moneyTing = 0;   ///< twice the round's coins
    float hold = 0;        ///< the round's coins without the barrel bonuses
    float baseAmount = 0;  ///< what the reward button pays
    bool newScoreBool = false;
    bool clapSoundPlayed = false;

    // --- The screen's own objects (in its template) ---------------------------------------------
    Ref<GameObject> WhiteCurtain, blackTransBg, mainBgPanel, bgPanel, bgRed, deathItems, deadText, winText;
    Ref<GameObject> popUp, skipLevelBtn, shareButton, shareButtonGrey, newLevelText, TransOutCurtain;
    Ref<GameObject> scoreTextObj, bestScoreTextObj, newScore, newScoreMarker, keyLvlDeadIndicator;
    Ref<GameObject> tickTarget, tickMarker, xTarget, xMarker, bigAdd, bankAndSprites;
    Ref<GameObject> WatchAdButton, WatchAdCoinsAura, noVideoText, shopBtnAndroidObj, shopBtnIOSdObj;
    Ref<GameObject> shareWindow, clipPlayerPopupObj, exportButton, readyToShareIcon;
    Ref<GameObject> clipPlayerPopupObjRect, dummyClipPlayerPopupObjRect;
    Ref<Text> scoreText, bestScoreText, keyLvlDeadText, bigAddText, targetObjTxt, totalText, addText;
    Ref<Text> rewardbtnAmount, addWatchText;
    Ref<Animator> shareAnim, clipPlayer, shareBtnAnim;
    Ref<AudioSource> sourceChing;
    AssetRef<AudioClip> chingClip, cameraSnap;
    // --- Round objects the round pieces do not know (set in the level scene when they exist) ---
    Ref<GameObject> keyLvlIndicator, bossHealthBar;
    Ref<lookUpFailsafeScript> lookUpScript;
    Ref<UpgradeShop> shop;  ///< the level's upgrade shop

    // --- RoundEndScreen ----------------------------------------------------------------------
    /// targets[lvlnum], or 0 when the index is outside the table (callers skip their step).
    int TargetFor(int lvlnum) const override {
        return lvlnum >= 0 && lvlnum < static_cast<int>(targets.size())
                   ? targets[static_cast<std::size_t>(lvlnum)]
                   : 0;
    }
    int TargetCount() const override { return static_cast<int>(targets.size()); }
    /// `isBossMode`.
    void SetBossMode() override { isBossMode = true; }
    /// `canOpenShare`.
    void AllowShare() override { canOpenShare = true; }
    /// `win`.
    void SetWin() override { win = true; }
    /// The bomb buttons arrive with the bombs.
    void HideBombButtons() override {}
    /// RewardOffer: "No video right now" shows for a moment; the button stays, nothing is paid.
    void RewardUnavailable(int kind) override;

    // --- Lifecycle -----------------------------------------------------------------------------
    /// The activation steps (curtain, share roll, the round stopped, the result sequence, the
    /// chicken wipe, the shop buttons).
    void OnEnable() override;
    /// The count-up of the bank (unscaled time).
    void Update() override;
    /// The screen no longer answers for the reward videos.
    void OnDisable() override;

    // --- Operations ----------------------------------------------------------------------------
    /// Alive counters E1 and E2 to 0, `moneyTing` 0, the level label, the round's coin counter and
    /// the strike marks hidden.
    void DeactivateStuff();
    /// The bank group to local height 38, its other coordinates kept.
    void MoveBankTextAndSpritesUp();
    /// Every running chicken is removed (`speedStopDie`); the alive counters go to 0.
    void ChickenWipe();
    /// Progress of a won round: streak cleared, the next level unlocked (the boss slot skipped).
    void WinStuff();
    /// Pays the coin reward once a scene (`once`: the ad controller's own mark, nothing then).
    void AddDouble(bool once);
    /// Raises (true) or lowers the share window.
    void WindowUpDown(bool up);
    /// Plays the round's clip in the screen's player (false) or the share window's (true).
    void ShowClip(bool isPopup);
    /// The share button back to its idle animation.
    void TurnShareButonToIdle();
    /// The camera-snap sound once.
    void cameraSnapSound();
    /// The coin sound once.
    void ChingWin();
    void DelayChing2();
    /// The coin sound 0.5 s of real time from now.
    void DelayChing();
    /// The coin sound now and again 0.5 s of real time later.
    void getAdCoinsFromSupportDevMenu();
    /// Asks the store for its review prompt (comes with the store services: logged for now).
    void Requestrev();
    /// The shop button: opens the shop on its first page, hides this screen and has the shop's
    /// back button bring it back. Nothing until the results show (they record the progress).
    void ShopBtnFromDeathMenu();
    /// The continue button: leaves the round and, 0.3 s later, loads `nextScene` (the level scene
    /// again when that cannot be loaded). Runs once.
    void Replay();
    /// The completion popup closes.
    void CloseCompletionPopup();

    /// What leaving the level records: after a round (`won` the shop's or the screen's win flag)
    /// the next scene follows the progress rather than the map's choice; a boss round keeps its
    /// sky's turn for the next scene. Saved.
    static void SaveLeaving(bool won, bool bossRound);
    /// The counters every copy shares back to their start (the start menu, at each scene start).
    static void ResetRewardCounters();
    /// The result sequence has ended: the round's result, progress and bank are recorded and the
    /// count-up runs.
    bool resultsShown() const { return counting_; }

    // --- Rules, public for tests -------------------------------------------------------------
    /// The share roll: `saved` the record's sharePopup (0..2), `roll` 1..7. Changes `saved` and
    /// `autoOpen` as the roll says.
    static void ShareRoll(int& saved, bool& autoOpen, int roll, bool blocked);
    /// What the reward button pays for `hold` coins (barrel bonuses already taken off).
    static int RewardFor(float hold);
    /// "+15,000" for 15000.
    static std::string RewardLabel(int amount);
    /// A lost round's loss streak: `lvlnum` lost, `targetLvl` the newest; true when the skip-level
    /// button shows (the streak reached 2, offers not withdrawn).
    static bool CountLoss(Entries& e, bool bossOrEndless);
    /// WinStuff's record changes; true when a new level was unlocked.
    static bool AdvanceProgress(Entries& e, bool bossMode);
    /// Stores `chickens` as the best of `lvlnum` when higher; false for an equal count or an index
    /// outside 0..9.
    static bool StoreBest(Entries& e, int lvlnum, int chickens);
    /// `bestChicken<lvlnum>` (0 outside 0..9).
    static int BestOf(const Entries& e, int lvlnum);
    /// `KeyLevel<selectLevel>` (0 outside 1..10).
    static int KeysOf(const Entries& e, int selectLevel);
    /// One count-up step from `shown` towards `target`, never past it; the add part runs down to 0.
    /// True when the bank has reached its target.
    static bool CountStep(float& shown, float& add, float target, float dt);

    static void Fields(Reflect<deathMenu>& r);

  private:
    Sequence DelayItems();
    Sequence DelayChickenWipe();
    Sequence ShowAura();
    Sequence DelayChingSeq();
    Sequence DelayReplay();
    Sequence HideNoVideo();
    void ShowResultLine(Entries& e);
    void HideRoundControls();
    void ShowShopButtons(bool lowMemory);

    SequenceHandle noVideo_;
    bool leaving_ = false;       ///< continue has been pressed
    bool progressDone_ = false;  ///< WinStuff has recorded this screen's win
    bool counting_ = false;      ///< the count-up runs (from the end of the result sequence)
};

}  // namespace pb
