// The upgrade shop: its rows as a table of buys, the glows and the end screen's hint, equipping,
// the guards for older records, and the bank staying right when a round banks its coins later.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SharedStatics.h"
#include "platform/core/Template.h"
#include "round/Money.h"
#include "shop/ShopScript.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

using Row = ShopScript::Row;

// A shop from its template with a coin counter beside it (no player: weapon calls are logged).
class ShopTest : public ::testing::Test {
  protected:
    // The counter and the shop come from separate objects, and one frame runs before the test
    // body, so each test meets a shop that has already been through its first frame.
    void SetUp() override {
        GameObject* mo = GameObject::Create("Money");
        money = mo->AddComponent<Money>();
        shopObj = SceneLoader::Instantiate(*Assets::Get<Template>("Shop"));
        shop = shopObj->GetComponent<ShopScript>();
        world.Frames(1);
    }
    // This runs while the world member still exists, and keeps statics such as the round's coins
    // from carrying over into the next test.
    void TearDown() override { SharedStatics::ResetAll(); }

    void SaveRecord(void (*change)(Entries&)) {
        Entries e = sm::Load();
        change(e);
        sm::Save(e);
    }
    // The record is loaded first so that only the bank changes; levels bought earlier in the same
    // test stay as they were.
    void SetBank(int coins) {
        Entries e = sm::Load();
        e.MoneyBank = coins;
        sm::Save(e);
    }
    // A reference that is not linked counts as not shown.
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
    // Whether the last press was refused: the bank display was told to shake.
    bool Shook() { return shop->bankAnim && shop->bankAnim->GetTrigger("shake"); }

    TestWorld world;
    Money* money = nullptr;
    GameObject* shopObj = nullptr;
    ShopScript* shop = nullptr;
};

// A level's price is the cost of leaving that level. Fire rate, with a top of 5, must therefore
// have prices for levels 0 to 4 and none for level 5.
TEST_F(ShopTest, TheTemplateSellsEveryLevelBelowEachTop) {
    ASSERT_NE(shop, nullptr);
    for (int r = 0; r < ShopScript::kRows; ++r) {
        const Row row = static_cast<Row>(r);
        for (int level = 0; level < ShopScript::TopOf(row); ++level)
            EXPECT_TRUE(shop->PriceFor(row, level).has_value()) << "row " << r << " level " << level;
        EXPECT_FALSE(shop->PriceFor(row, ShopScript::TopOf(row)).has_value()) << "row " << r;
    }
    // Levels 0 to 5 include the empty one, so they need six fills rather than five.
    EXPECT_GE(shop->barAmounts.size(), 6u) << "a bar fill for every level up to 5";
}

// Presses the row's own button operation.
void Press(ShopScript& shop, Row row) {
    // kRows is the number of rows and not a row itself; its case only completes the switch and
    // presses nothing.
    switch (row) {
        case Row::FireRate:
            return shop.LevelRateFire();
        case Row::Overheat:
            return shop.LevelOverheat();
        case Row::Health:
            return shop.LevelHealth();
        case Row::SniperRate:
            return shop.LevelRateFireSN();
        case Row::Charge:
            return shop.LevelCharge();
        case Row::Damage:
            return shop.LevelDamageSG();
        case Row::Pellets:
            return shop.LevelPelletsSG();
        case Row::ChickenBomb:
            return shop.BuyChiBomb();
        case Row::FreezeBomb:
            return shop.BuyFreBomb();
        case Row::kRows:
            return;
    }
}

// Each case saves a record with one row at a chosen level, presses that row's button and compares
// the saved record and the display. The pointers to members let one loop check a different done
// marker and price text for each row.
TEST_F(ShopTest, RowsBuyAndRefuseAsTheirLevelsAndTheBankSay) {
    struct Case {
        const char* what;
        Row row;
        int levelBefore;
        int bankAbovePrice;  // the bank is the price plus this
        bool bought;
        bool doneAfter;
        Ref<GameObject> ShopScript::*done;
        Ref<Text> ShopScript::*priceText;
    };
    const Case cases[] = {
        {"the fifth fire-rate level", Row::FireRate, 4, 100, true, true, &ShopScript::MGRFBD,
         &ShopScript::frPriceText},
        {"a bank exactly the price", Row::Overheat, 0, 0, true, false, &ShopScript::MGOHBD,
         &ShopScript::ohPriceText},
        {"a bank one coin short", Row::SniperRate, 0, -1, false, false, &ShopScript::SNRFBD,
         &ShopScript::frsnPriceText},
        {"health, its only level", Row::Health, 0, 0, true, true, &ShopScript::MGHBD,
         &ShopScript::hPriceText},
        {"the fourth freeze bomb", Row::FreezeBomb, 3, 0, true, true, &ShopScript::FREBD,
         &ShopScript::frePriceText},
        {"the first chicken bomb", Row::ChickenBomb, 0, 5, true, false, &ShopScript::CHIBD,
         &ShopScript::chiPriceText},
        {"the last pellet level", Row::Pellets, 2, 0, true, true, &ShopScript::SGBLBD,
         &ShopScript::blPriceText},
    };
    for (const Case& c : cases) {
        // The price is read from the template, so the cases keep working when prices change.
        // Reading the optional directly requires levelBefore to lie below the row's top.
        const int price = *shop->PriceFor(c.row, c.levelBefore);
        // A fresh record for each case keeps the previous case's purchases out of this one.
        Entries e;
        // LevelOf gives a reference into the record, so the same accessor sets the level here and
        // reads it after the press.
        ShopScript::LevelOf(e, c.row) = c.levelBefore;
        e.MoneyBank = price + c.bankAbovePrice;
        sm::Save(e);
        // The record was replaced without going through the shop, so its rows have to be worked
        // out again before the press.
        shop->RefreshStoreBuyables();
        // No frame runs in this loop, so a shake left by a refusal in an earlier case is cleared
        // by hand.
        if (shop->bankAnim) shop->bankAnim->ResetTrigger("shake");

        Press(*shop, c.row);
        const Entries after = sm::Load();
        EXPECT_EQ(ShopScript::LevelOf(after, c.row), c.levelBefore + (c.bought ? 1 : 0)) << c.what;
        // A purchase takes exactly the price: a bank of price + 100 ends at 100, and one equal to
        // the price ends at 0. The refused case keeps its price - 1.
        EXPECT_EQ(after.MoneyBank, c.bought ? c.bankAbovePrice : price + c.bankAbovePrice) << c.what;
        EXPECT_EQ(Shook(), !c.bought) << c.what;
        EXPECT_EQ(Shown(shop->*c.done), c.doneAfter) << c.what;
        if (c.doneAfter) {
            EXPECT_EQ((shop->*c.priceText)->text, ShopScript::kFullyUpgraded) << c.what;
            EXPECT_FLOAT_EQ((shop->*c.priceText)->fontSize, ShopScript::kFullyUpgradedSize) << c.what;
            // Finished: another press only gives the feedback.
            SetBank(1000000);
            // Cleared again so that the shake checked below can only come from the second press.
            if (shop->bankAnim) shop->bankAnim->ResetTrigger("shake");
            Press(*shop, c.row);
            EXPECT_EQ(ShopScript::LevelOf(sm::Load(), c.row), c.levelBefore + 1)
                << c.what << ", pressed again";
            EXPECT_EQ(sm::Load().MoneyBank, 1000000) << c.what << ", pressed again";
            EXPECT_TRUE(Shook()) << c.what << ", pressed again";
        }
    }
}

// A million coins rule out a refusal for lack of money, so only the tops limit these presses. Five
// fire-rate buys move the value from 5.5 to 9.5, which is 0.8 a buy on average.
TEST_F(ShopTest, BuysStepTheValuesTheWeaponsReadFromTheirMinimums) {
    SetBank(1000000);
    for (int i = 0; i < 5; ++i)
        shop->LevelRateFire();
    shop->LevelHealth();
    // Health has a single level, so this press is refused and hNew must stay at 4 instead of
    // reaching 5.
    shop->LevelHealth();
    shop->LevelPelletsSG();
    shop->LevelCharge();
    shop->BuyFreBomb();
    const Entries e = sm::Load();
    EXPECT_EQ(e.rfLvl, 5);
    EXPECT_NEAR(e.frNew, 9.5f, 1e-4f) << "a fresh record starts at 5.5";
    EXPECT_EQ(e.hNew, 4) << "health rises once, from 3";
    EXPECT_FLOAT_EQ(e.blNew, 8);
    EXPECT_NEAR(e.chNew, 0.04f, 1e-6f);
    EXPECT_EQ(e.freezeFirstBuy, 1);
    EXPECT_FLOAT_EQ(e.dmNew, 15) << "rows not bought are raised to their minimums, never lowered";
}

TEST_F(ShopTest, TheBankCountsDownToItsNewValueWithTheMinusText) {
    SetBank(5000);
    shopObj->SetActive(true);
    shop->LevelRateFire();  // 400
    // Three numbers are kept apart: the saved bank drops to 4600 at once, dummyBank is the
    // displayed amount and still starts at 5000, and bankPlusMinus is the target it counts down
    // to.
    EXPECT_TRUE(shop->adding);
    EXPECT_FLOAT_EQ(shop->dummyBank, 5000);
    EXPECT_FLOAT_EQ(shop->bankPlusMinus, 4600);
    EXPECT_EQ(sm::Load().MoneyBank, 4600) << "the bank itself changes at once";
    EXPECT_TRUE(Shown(shop->addTextObj));
    // Half a second of frames is enough for the display to reach its target.
    world.Frames(30);
    EXPECT_FALSE(shop->adding);
    EXPECT_EQ(shop->shopBankText->text, "4,600");
    EXPECT_EQ(shop->addText->text, " ");
    shopObj->SetActive(false);
    EXPECT_FALSE(Shown(shop->addTextObj)) << "leaving hides the minus text";
}

// The step function is tested without frames: it changes the shown bank and the minus amount
// through its arguments and returns true once the count is finished.
TEST_F(ShopTest, CountDownStepsClampAtTheirTargets) {
    float shown = 5000, add = 400;
    // One millisecond takes 40 coins off both numbers, 5000 to 4960 and 400 to 360, and the count
    // goes on.
    EXPECT_FALSE(ShopScript::CountDownStep(shown, add, 4600, 0.001f));
    EXPECT_FLOAT_EQ(shown, 4960);
    EXPECT_FLOAT_EQ(add, 360);
    // Either return value is accepted for the step that lands on the target; what fails is
    // reporting the end with the shown bank below 4600. The call comes first in the condition, so
    // the comparison sees the updated number.
    EXPECT_FALSE(ShopScript::CountDownStep(shown, add, 4600, 0.5f) && shown < 4600);
    EXPECT_FLOAT_EQ(shown, 4600) << "a long frame stops at the target, not below it";
    EXPECT_FLOAT_EQ(add, 0) << "the minus part stops at 0";
    // Already at the target, the next step must report the end.
    EXPECT_TRUE(ShopScript::CountDownStep(shown, add, 4600, 1.0f / 60));
    shown = 4605;
    add = 5;
    EXPECT_TRUE(ShopScript::CountDownStep(shown, add, 4600, 1.0f / 60)) << "within 10 coins it snaps";
    EXPECT_FLOAT_EQ(shown, 4600);
}

TEST_F(ShopTest, OlderRecordsAboveTheTopReadFinishedAndMissingPricesAreNotForSale) {
    Entries e;
    e.rfLvl = 8;    // above the top of 5
    e.chiLvl = 7;   // above the 3 bombs a player can hold
    e.rfsnLvl = 1;  // its price is cut from the list below
    e.MoneyBank = 1000000;
    sm::Save(e);
    // Only the price for level 0 remains, so a record at level 1 is below the row's top and yet
    // has no price to pay.
    shop->lvlRFSNReq.resize(1);
    shop->lvlOHReq[0] = -500;  // a broken price list must not pay the player
    shop->RefreshStoreBuyables();
    EXPECT_EQ(shop->frPriceText->text, ShopScript::kFullyUpgraded);
    EXPECT_TRUE(Shown(shop->MGRFBD));
    EXPECT_FALSE(Shown(shop->MGRFBA));
    EXPECT_FLOAT_EQ(shop->FireRateBar->fillAmount, shop->barAmounts.back())
        << "past the table: its last fill";
    EXPECT_TRUE(Shown(shop->CHIBD));
    // This is a third state beside buyable and finished: the text says so and neither of the row's
    // two objects is shown.
    EXPECT_EQ(shop->frsnPriceText->text, "Not for sale");
    EXPECT_FALSE(Shown(shop->SNRFBA));
    EXPECT_FALSE(Shown(shop->SNRFBD));

    // Each press is refused for its own reason: level 8 is past the top of 5, 7 bombs are past 3,
    // the sniper price is absent, and the overheat price is negative.
    shop->LevelRateFire();
    shop->BuyChiBomb();
    shop->LevelRateFireSN();
    shop->LevelOverheat();
    const Entries after = sm::Load();
    EXPECT_EQ(after.rfLvl, 8);
    EXPECT_EQ(after.chiLvl, 7);
    EXPECT_EQ(after.rfsnLvl, 1);
    EXPECT_EQ(after.ohLvl, 0);
    EXPECT_EQ(after.MoneyBank, 1000000) << "nothing is taken for a row that cannot be bought";
    // -1 stands for no price, both for a row whose list is too short and for a number that is no
    // row at all.
    EXPECT_EQ(shop->NextPrice(Row::SniperRate), -1);
    EXPECT_EQ(shop->NextPrice(42), -1);
}

// The order of calls is the point of this test. The coin counter sees a bank of 1000 before the
// purchase; banking from that remembered amount would give 1250 and hand the 400 back.
TEST_F(ShopTest, APurchaseSurvivesTheRoundBankingItsCoinsLater) {
    SetBank(1000);
    money->OldMoneyBank();  // the coin counter's set-up, before the shop opens
    shop->LevelRateFire();  // 400
    Money::roundMoney = 250;
    money->AddMoneyDrop();  // the round ends and banks its coins
    EXPECT_EQ(sm::Load().MoneyBank, 850) << "1000 - 400 + 250: the purchase is not undone";
    EXPECT_EQ(sm::Load().rfLvl, 1);
}

// With a million coins affordability is no limit, so the equipped weapon alone decides which pair
// of glows is lit.
TEST_F(ShopTest, GlowsFollowTheEquippedWeaponAndTheBank) {
    SetBank(1000000);
    shop->ActiveWeaponMG();
    EXPECT_TRUE(Shown(shop->AuraUp1));
    EXPECT_TRUE(Shown(shop->AuraUp2));
    EXPECT_FALSE(Shown(shop->AuraUp1SN));
    shop->ActiveWeaponSN();
    EXPECT_FALSE(Shown(shop->AuraUp1));
    EXPECT_TRUE(Shown(shop->AuraUp1SN));
    EXPECT_TRUE(Shown(shop->AuraUp2SN));
    shop->ActiveWeaponSG();
    EXPECT_TRUE(Shown(shop->AuraUp1SG));
    EXPECT_TRUE(Shown(shop->AuraUp2SG));
    SetBank(0);
    // SetBank writes only the record, so the glows change when they are worked out again here.
    shop->CheckUpgradesAuras();
    EXPECT_FALSE(Shown(shop->AuraUp1SG)) << "nothing affordable, nothing glows";
}

TEST_F(ShopTest, EquippingAWeaponOpensItsTabWhenTheShopOpensAgain) {
    shopObj->SetActive(true);
    shop->ActiveWeaponSG();
    EXPECT_EQ(sm::Load().WeaponActive, 2);
    shopObj->SetActive(false);
    // The second press puts the shotgun back in the record, so the tab seen after reopening must
    // come from the saved weapon.
    shop->ActiveWeaponRL();  // a stale press while closed changes the record only
    shop->ActiveWeaponSG();
    shopObj->SetActive(true);
    EXPECT_TRUE(Shown(shop->SGTab));
    EXPECT_TRUE(Shown(shop->sgModel));
    EXPECT_FALSE(Shown(shop->MGTab));
    EXPECT_FALSE(Shown(shop->mgModel));
    EXPECT_FALSE(Shown(shop->GLTab));
    // The checks below index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(shop->gunIcons2.size(), 4u);
    // The highlighted icon has the same index as the saved WeaponActive, 2 for the shotgun.
    EXPECT_EQ(shop->gunIcons2[2]->color, shop->yellowColor);
    EXPECT_EQ(shop->gunIcons2[0]->color, Color::black);
    // With the shop open, equipping switches the tab at once, without closing and opening.
    shop->ActiveWeaponRL();
    EXPECT_TRUE(Shown(shop->GLFull));
    EXPECT_FALSE(Shown(shop->SGTab));
}

TEST(ShopHint, OnlyTheFirstUnfinishedRowDecides) {
    TestWorld world;
    ShopScript* shop = SceneLoader::Instantiate(*Assets::Get<Template>("Shop"))->GetComponent<ShopScript>();
    ASSERT_NE(shop, nullptr);
    const int fireRate = shop->lvlRFReq[0], health = shop->lvlHReq[0];
    struct Case {
        const char* what;
        void (*set)(Entries&);
        int bank;
        int lit;
    };
    // A lit value of -1 means no hint. The third case needs the first sniper price to be below the
    // health price in the template; otherwise health would be affordable and light first.
    const Case cases[] = {
        {"fresh record, fire rate affordable", [](Entries&) {}, fireRate, Row::FireRate},
        {"fire rate unaffordable: nothing, even with a cheaper later row", [](Entries&) {}, fireRate - 1, -1},
        {"machine gun done, health unaffordable is passed over", [](Entries& e) { e.rfLvl = e.ohLvl = 5; },
         shop->lvlRFSNReq[0], Row::SniperRate},
        {"machine gun done, health affordable", [](Entries& e) { e.rfLvl = e.ohLvl = 5; }, health,
         Row::Health},
        {"everything done",
         [](Entries& e) {
             // Every weapon row is at its top while the bombs stay as in a fresh record, so a
             // million coins with no hint also shows that bombs are never hinted at.
             e.rfLvl = e.ohLvl = 5, e.hLvl = 1, e.rfsnLvl = 2, e.chLvl = e.dmLvl = e.blLvl = 3;
         },
         1000000, -1},
    };
    for (const Case& c : cases) {
        Entries e;
        c.set(e);
        e.MoneyBank = c.bank;
        // The record is passed in without being saved, so the answer depends on this argument and
        // on the shop's price lists.
        EXPECT_EQ(shop->HintRow(e), c.lit) << c.what;
    }
}

TEST(ShopHint, TheEndScreenButtonLightsLargeInLowMemoryMode) {
    TestWorld world;
    ShopScript* shop = SceneLoader::Instantiate(*Assets::Get<Template>("Shop"))->GetComponent<ShopScript>();
    GameObject* glow = GameObject::Create("Glow");
    GameObject* badge = GameObject::Create("Badge");
    GameObject* bigGlow = GameObject::Create("BigGlow");
    GameObject* bigBadge = GameObject::Create("BigBadge");
    // The test links its own objects, so both pairs can be watched without building an end screen.
    shop->AuraUpDM = Ref<GameObject>(glow);
    shop->AuraImgDM = Ref<GameObject>(badge);
    shop->AuraUpDMBig = Ref<GameObject>(bigGlow);
    shop->AuraImgDMBig = Ref<GameObject>(bigBadge);
    Entries e;
    e.MoneyBank = 1000000;
    sm::Save(e);
    shop->CheckUpgradesAurasDM();
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(bigGlow->activeSelf());
    // The bank is unchanged, so this flag alone moves the hint from the normal pair to the large
    // one.
    e.androidOptimiseSpec = 1;
    sm::Save(e);
    shop->CheckUpgradesAurasDM();
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_TRUE(bigGlow->activeSelf());
    EXPECT_TRUE(bigBadge->activeSelf());
    e.MoneyBank = 0;
    sm::Save(e);
    shop->CheckUpgradesAurasDM();
    EXPECT_FALSE(bigGlow->activeSelf()) << "a hint lit earlier goes out";
}

}  // namespace
}  // namespace pb::test
