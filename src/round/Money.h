#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text.h"

namespace pb {

class WaveSpawner;

/// The round's coin counter (one per level scene, on the object tagged "MoneyController"):
/// holds the coins of the current round, counts the display up, adds the level reward on a win
/// and banks the round into the save record.
///
/// Count-up: every `incramentSpeed` seconds of game time the shown number (`displayScore`) climbs
/// by `incrament` towards `roundMoney`. A new player (no story level won yet) climbs 100 coins a
/// second all round (200 from wave 7); others climb 100 a second in waves 1 and 2, jump to the
/// true sum in wave 3 and then climb 500 a second (1000 from wave 7).
/// Coin sounds: every 0.08 s, while coins are in flight (`Player::coinGoing` > 0), one random
/// clip of `coinSounds`. The bank only changes through AddMoneyDrop and AddMoneyPurchase, both
/// computed from `moneyBankOld`, so banking a round twice never pays twice.
/// All scene references may be missing; what they would show or play is then skipped.
/// CONTRACT: the public operations below are used by other systems; keep their signatures.
class Money : public Behaviour {
  public:
    /// Coins earned this round (reset by the set-up and by whatever restarts or leaves a level).
    /// The enemies add their drop value here directly before calling CoinAdder.
    static int roundMoney;

    /// Coins added to the round by each level index 0..9 on a win (index 3 is the boss level).
    static constexpr int kLevelReward[10] = {10000, 15000, 20000, 100000, 30000,
                                             35000, 40000, 45000, 50000,  55000};

    int roundAddMoney = 0;  ///< the level reward of the last win (shown after "+$" on the end screen)
    int displayScore = 0;   ///< the number the counter shows while it counts up
    int incrament = 5;      ///< coins added to the display per count-up step
    int moneyBankOld = 0;   ///< the bank as loaded at set-up or after the last bank change
    int times5kDrop = 0;    ///< 5000 per barrel chicken caught this round
    bool finalUp = false;   ///< the big chick's hat has been shot this round (double-value coins)
    int numToAdd = 0;       ///< sum shown by the "+ " adder

    // --- Scene references (not owned; any may be empty) -----------------------------------------
    Ref<Text> moneyText;                    ///< the round counter's number
    Ref<Text> adderTxt;                     ///< the "+ 1,234" under the counter
    Ref<Text> shopBankText;                 ///< the shop's bank label
    Ref<Animator> pump;                     ///< counter pulse: trigger "Pump10Trig", bool "WhileTruePump"
    Ref<Animator> adderAnim;                ///< adder pop: trigger "add"
    Ref<GameObject> moneyTextObj;           ///< the counter's number object (scale reset after a pause)
    Ref<GameObject> moneyOb;                ///< the counter's pulsing part (its scale starts the whoosh)
    Ref<GameObject> add5k;                  ///< the "5k" badge of a barrel chicken
    Ref<GameObject> coinSpriteSilver;       ///< the plain coin icon
    Ref<GameObject> coinSpriteGoldWithHat;  ///< the gold coin with the hat (after the hat is shot)
    std::vector<AssetRef<AudioClip>> coinSounds;  ///< one is picked at random per coin-sound tick
    AssetRef<AudioClip> coinSoundsWhoosh;         ///< the pulse's whoosh
    Ref<AudioSource> coinSource;                  ///< plays the coin sounds (volume 0.7)
    Ref<AudioSource> coinWhooshSource;            ///< plays the whoosh (volume 0.5)
    Ref<WaveSpawner> wp;  ///< the round controller: its `level` (wave) and `bossMode` are read

    /// Joins the round context.
    void Awake() override;
    /// The money set-up (the round's coins start at 0 with the scene load): count-up state, the player's
    /// progress read from the save record, the coin-sound loop started (not in boss mode), the bank loaded.
    void Start() override;
    /// The pulse whoosh: once each time the pulsing part grows to 1.194 or more, 0.1 s later.
    void Update() override;

    /// Starts the count-up loop (the start menu's play button). A second call does nothing.
    void StartIngameCoinsThings();
    /// `end`: clears the adder (numToAdd 0, empty text). Else adds `num` to the adder, shows
    /// "+ " and the sum with digit grouping, and pops it ("add").
    void CoinAdder(int num, bool end);
    /// Pulses the counter ("Pump10Trig").
    void ReadyToPumpStarter();
    /// A barrel chicken was caught: times5kDrop += 5000 and the 5k show (badge for 1.2 s, a
    /// count-up step of 100 for 5.2 s, then the step from before). The 5000 coins themselves are
    /// paid by the barrel chicken like any drop.
    void BerrelChickenGot();
    /// The counter switches to the gold hat coin.
    void SwitchToCoinHat();
    /// Adds the level reward of a win to the round: for `level` 0..9 its table value is added
    /// to roundMoney and stored in roundAddMoney (any other index adds nothing). Then, for a
    /// `replay`, both are divided by 3; for the `boss` when the record says it was beaten
    /// before, both are divided by 4 (whole-number divisions).
    void RewordPerLevelWin(int level, bool replay, bool boss);
    /// Bank = moneyBankOld + roundMoney; saved. Calling it twice gives the same bank.
    void AddMoneyDrop();
    /// Bank = moneyBankOld + amount (negative for purchases); saved; moneyBankOld reloaded.
    void AddMoneyPurchase(int amount);
    /// moneyBankOld = the save record's bank.
    void OldMoneyBank();
    /// The shop's bank label shows moneyBankOld (plain digits).
    void UpdateBankText();
    /// The shop's bank label shows the record's bank with digit grouping.
    void UpdatePrefBank();
    /// Resume after a pause: the counter's number back to its remembered scale, and the round
    /// controller's wave text too.
    void UnpauseResetPump();

    /// Pays `amount` coins into the round the way an enemy death does: roundMoney += amount,
    /// the adder and the pulse (console, demo scenes).
    void AddRoundMoney(int amount);
    /// The round's coins (roundMoney), for the console.
    int RoundMoney() { return roundMoney; }

    /// Reflection: the fields above (and the working state, for the console) and every operation.
    static void Fields(Reflect<Money>& r);

  private:
    /// One step of the count-up loop.
    void CountUpStep();
    /// One check of the coin-sound loop.
    void CoinSoundStep();
    /// Calls `step` on a fixed grid of `*period` seconds of game time (re-read after each call,
    /// so a period change applies from the next step); steps a frame has passed all run.
    Sequence EveryPeriod(const float* period, void (Money::*step)());
    Sequence FiveKShow();
    Sequence Whoosh();
    void ShowCount();

    float incramentSpeed = 0.05f;       ///< seconds between count-up steps
    float incramentSpeedAudio = 0.08f;  ///< seconds between coin-sound checks
    bool incramentStopper = false;      ///< the wave-3 jump has happened
    bool slowIncrament = false;         ///< a new player: no jump, slow climb all round
    bool isPumping = false;             ///< "WhileTruePump" is set

    bool countingUp_ = false;
    bool whooshArmed_ = true;
    bool fiveKShowing_ = false;
    int keptIncrament_ = 5;
    SequenceHandle fiveKShow_;
    Vector3 moneyTextScale_ = Vector3::one;
};

}  // namespace pb
