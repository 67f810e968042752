#pragma once
#include <optional>
#include <string>
#include <vector>

#include "persist/Entries.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/UpgradeShop.h"

namespace pb {

class Money;
class VideoPlayer;
class deathMenu;
class menu;

/// The upgrade shop, a panel of every level scene, opened from the start menu or from the
/// end-of-round screen. It sells levels of the weapons' upgrades and the two kinds of bombs for
/// coins from the bank, and lets the player choose the weapon carried into the next round (one
/// tab per weapon; the equipped weapon's tab is open). Each buy raises a saved level, adds a
/// fixed step to the saved value the weapon reads, takes the price from the bank through the
/// coin counter (`OldMoneyBank` then `AddMoneyPurchase(-price)`) and counts the bank display down.
///
/// Prices (`lvlRFReq` …, one per level below the row's top) and `barAmounts` (one bar fill per
/// level) are scene data. A saved level at or above its row's top reads as finished; a level
/// whose price is missing from the list is not for sale. Every scene link may be missing; its
/// step is skipped. Refusals play the refusal sound and shake the bank display.
class ShopScript : public UpgradeShop {
  public:
    /// The rows, in the order the end screen's hint looks at them (bombs last).
    enum Row {
        FireRate,
        Overheat,
        Health,
        SniperRate,
        Charge,
        Damage,
        Pellets,
        ChickenBomb,
        FreezeBomb,
        kRows
    };
    /// The weapons' numbers (the save record's `WeaponActive`).
    static constexpr int kMachineGun = 0, kSniper = 1, kShotgun = 2, kLauncher = 3;
    /// Coins a second the bank display counts down (unscaled time); it snaps within kCountSnap.
    static constexpr float kCountSpeed = 40000.0f, kCountSnap = 10.0f;
    /// The price text of a finished row and its font size.
    static constexpr const char* kFullyUpgraded = "Fully Upgraded";
    static constexpr float kFullyUpgradedSize = 19;
    /// Real seconds between the shop's play button and leaving.
    static constexpr float kReplayDelay = 0.4f;
    /// What the shop's play button loads when the shop was opened from the end screen.
    static constexpr const char* kDispatcherScene = "MainScene";

    // --- Prices and bars (scene data) ------------------------------------------------------------
    std::vector<int> lvlRFReq, lvlOHReq, lvlHReq, lvlRFSNReq, lvlCHReq, lvlDMReq, lvlBLReq;
    int chiReq = 0, freReq = 0;     ///< one chicken bomb, one freeze bomb
    std::vector<float> barAmounts;  ///< bar fill by level (0..5), shared by every row
    Color yellowColor = Color::yellow;
    std::string nextScene = kDispatcherScene;

    // --- State ---------------------------------------------------------------------------------
    bool adding = false;  ///< the bank count-down runs
    float bankMoney = 0, dummyBank = 0, dummyAdd = 0, bankPlusMinus = 0;
    bool fromDeathRegister = false;  ///< opened from the end-of-round screen
    bool returnToFirstPage = false;  ///< the back button brings the first page back instead of leaving
    bool win = false;                ///< an end-of-round screen has opened in this scene
    bool firstShop = false;          ///< the coin video has been offered in this scene
    bool adBtnAvail = false;
    bool drCondition = false;  ///< the daily reward holds `drNum` coins off the bank display
    int drNum = 0;

    // --- Links ---------------------------------------------------------------------------------
    Ref<deathMenu> dm;  ///< the end-of-round screen
    Ref<menu> mn;       ///< the start menu
    Ref<Money> mon;     ///< the coin counter (default: the round's)
    // Rows: price text, bar, "available" and "done" objects.
    Ref<Text> frPriceText, ohPriceText, hPriceText, frsnPriceText, chPriceText, dmPriceText, blPriceText;
    Ref<Text> chiPriceText, frePriceText;
    Ref<Image> FireRateBar, ohBarBar, healthBar, FireRateSNBar, chBarBar, dmBarBar, blBarBar, chiBarBar,
        freBarBar;
    Ref<GameObject> MGRFBA, MGRFBD, MGOHBA, MGOHBD, MGHBA, MGHBD, SNRFBA, SNRFBD, SNCHBA, SNCHBD;
    Ref<GameObject> SGDMBA, SGDMBD, SGBLBA, SGBLBD, CHIBA, CHIBD, FREBA, FREBD;
    // Row glows, and the hint on the end screen's shop button (large in low-memory mode).
    Ref<GameObject> AuraUp1, AuraUp2, AuraUp1SN, AuraUp2SN, AuraUp1SG, AuraUp2SG;
    Ref<GameObject> AuraUpDM, AuraImgDM, AuraUpDMBig, AuraImgDMBig;
    // Tabs, their rows, the weapon models and the icon strips.
    Ref<GameObject> MGTab, SNTab, SNRF, SNOH, SGTab, SGDM, SGBL, GLTab, GLFull;
    Ref<GameObject> mgModel, snModel, sgModel, glModel;
    std::vector<Ref<Image>> gunIcons, gunIcons2, gunIcons4;
    // Pages, bank display, texts.
    Ref<GameObject> page0, backButtonObj, AdBtnObj, addTextObj, TransOutCurtainForShop;
    Ref<Animator> adBtnAnim, bankAnim;
    Ref<Text> shopBankText, addText, bestScoreText;
    Ref<VideoPlayer> sniperDemo, shotgunDemo;
    // Sounds: the buy and the refusal (the interface sounds 1 and 2), the coin video's entrance.
    Ref<AudioSource> source;
    AssetRef<AudioClip> buySound, refuseSound, adSound;

    // --- Lifecycle -------------------------------------------------------------------------------
    /// Redraws every row.
    void OnEnable() override;
    /// Stops the count-down; the bank text shows the saved bank.
    void OnDisable() override;
    /// The bank count-down (unscaled time).
    void Update() override;

    // --- UpgradeShop -----------------------------------------------------------------------------
    void Open() override;
    void RegisterBackButton(bool fromDeath) override;
    void ReturnToFirstPage() override { returnToFirstPage = true; }
    void BackButton() override;
    void CheckUpgradesAurasDM() override;
    void SetWin() override { win = true; }
    void ClearDailyRewardHold() override { drCondition = false; }

    // --- Operations (buttons) --------------------------------------------------------------------
    void RefreshStoreBuyables();
    void LevelRateFire() { BuyLevel(FireRate); }
    void LevelOverheat() { BuyLevel(Overheat); }
    void LevelHealth() { BuyLevel(Health); }
    void LevelRateFireSN() { BuyLevel(SniperRate); }
    void LevelCharge() { BuyLevel(Charge); }
    void LevelDamageSG() { BuyLevel(Damage); }
    void LevelPelletsSG() { BuyLevel(Pellets); }
    void BuyChiBomb() { BuyLevel(ChickenBomb); }
    void BuyFreBomb() { BuyLevel(FreezeBomb); }
    void ActiveWeaponMG() { EquipForNextRound(kMachineGun); }
    void ActiveWeaponSN() { EquipForNextRound(kSniper); }
    void ActiveWeaponSG() { EquipForNextRound(kShotgun); }
    void ActiveWeaponRL() { EquipForNextRound(kLauncher); }
    /// Per-row glow: unfinished, its weapon equipped and affordable.
    void CheckUpgradesAuras();
    /// Takes `takeMoney` from the bank and starts the count-down.
    void GiveMoneyVisualsValues(int takeMoney);
    /// Offers the coin video the first time the shop opens in the scene.
    void GetFirstShop();
    /// The shop's play button: the round counters cleared, the curtain, then (0.4 s of real time
    /// later) the next round: the dispatcher scene after a round, this scene's round otherwise.
    void ReplayForShop();
    /// The bank text (thousands separators; less the daily reward's hold while it lasts).
    void UpdateMoneyText();
    void PlaySniperDemo(bool OnOff);
    void PlayShotgunDemo(bool OnOff);

    // --- Reading the shop (tests, console) -------------------------------------------------------
    /// The saved level of `row` in `e` (bombs: held).
    static int LevelOf(const Entries& e, Row row);
    static int& LevelOf(Entries& e, Row row);
    /// The highest level of `row`.
    static int TopOf(Row row);
    /// What the next level of `row` costs at `level`; none when finished or not for sale.
    std::optional<int> PriceFor(Row row, int level) const;
    /// The next price of row `row` (0..8) in the saved record; -1 when it cannot be bought.
    int NextPrice(int row);
    /// The bar fill of a row at `level` (the last fill for a level past the table; 0 without one).
    float BarFill(int level) const;
    /// The row whose hint lights on the end screen for record `e`, or -1 (see the .cpp).
    int HintRow(const Entries& e) const;
    /// Whether the row's glow shows for record `e`.
    bool Glows(const Entries& e, Row row) const;
    /// One frame of the count-down: `add` runs to 0, `shown` down to `target`, never past it.
    /// True when the bank has reached its target.
    static bool CountDownStep(float& shown, float& add, float target, float dt);

    static void Fields(Reflect<ShopScript>& r);

  private:
    /// The linked coin counter, else the round's (nullptr when the scene has none).
    Money* CoinCounter() const;
    void BuyLevel(Row row);
    void Refuse();
    void DrawRow(const Entries& e, Row row);
    void Equip(int weapon);
    void EquipForNextRound(int weapon);
    void TellWeapon(int weapon);
    Sequence DelayReplay();
    void StartNextRound();

    unsigned missingWeaponLogged_ = 0;  ///< weapons already logged as missing (one bit each)
    bool leaving_ = false;              ///< the play button has been pressed
};

}  // namespace pb
