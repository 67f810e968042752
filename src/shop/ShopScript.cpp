/*
 * Runs the upgrade shop from one table of rows, where each row names, by pointers to members, its
 * saved level, its price, the value a buy raises and the scene objects that show it. Drawing,
 * buying, glows and the hint all ask PriceFor, so they agree on what is for sale. A buy saves the
 * stepped record, tells the player or the weapon, and only then takes the coins; Update then
 * counts the shown balance down. Methods load the record afresh instead of sharing a copy, so a
 * change must be saved before calling one that reads it.
 */
#include "shop/ShopScript.h"

#include <algorithm>

#include "frontend/ShowIf.h"
#include "frontend/deathMenu.h"
#include "frontend/menu.h"
#include "persist/UpgradeMinimums.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/TextFormat.h"
#include "platform/video/VideoPlayer.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/Weapon.h"

namespace pb {

namespace {

constexpr int kNoWeapon = -1;

// One row of the shop: its saved level and top, its price (a list by level, or one price for a
// bomb), the saved value a buy steps up, the weapon told afterwards, and its scene objects.
struct RowDef {
    const char* name;
    int Entries::*level;
    // The level at which the row is finished. Levels 0 to top - 1 can be bought, so a price list
    // needs `top` entries to sell them all.
    int top;
    std::vector<int> ShopScript::*prices;  // null for a bomb
    int ShopScript::*price;                // a bomb's one price
    float Entries::*value;                 // null: no float value
    int Entries::*intValue;                // null: no int value
    // Added to whichever of the two values is set; a bomb has neither, so its step has no effect
    // and only its level rises.
    float step;
    int weapon;  // the weapon whose bought values change; kNoWeapon for health and bombs
    Ref<Text> ShopScript::*priceText;
    Ref<Image> ShopScript::*bar;
    Ref<GameObject> ShopScript::*available;
    Ref<GameObject> ShopScript::*done;
};

using S = ShopScript;
using E = Entries;
// Indexed directly by Row, so the entries must stand in the order of that enum. A row moved here
// alone would sell one upgrade at the price of another.
const RowDef kRowDefs[S::kRows] = {
    {"machine-gun fire rate", &E::rfLvl, 5, &S::lvlRFReq, nullptr, &E::frNew, nullptr, 0.8f, S::kMachineGun,
     &S::frPriceText, &S::FireRateBar, &S::MGRFBA, &S::MGRFBD},
    {"machine-gun overheat", &E::ohLvl, 5, &S::lvlOHReq, nullptr, &E::ohNew, nullptr, 0.03f, S::kMachineGun,
     &S::ohPriceText, &S::ohBarBar, &S::MGOHBA, &S::MGOHBD},
    {"health", &E::hLvl, 1, &S::lvlHReq, nullptr, nullptr, &E::hNew, 1, kNoWeapon, &S::hPriceText,
     &S::healthBar, &S::MGHBA, &S::MGHBD},
    {"sniper fire rate", &E::rfsnLvl, 2, &S::lvlRFSNReq, nullptr, &E::frsnNew, nullptr, 0.25f, S::kSniper,
     &S::frsnPriceText, &S::FireRateSNBar, &S::SNRFBA, &S::SNRFBD},
    {"slow-motion charge", &E::chLvl, 3, &S::lvlCHReq, nullptr, &E::chNew, nullptr, 0.02f, S::kSniper,
     &S::chPriceText, &S::chBarBar, &S::SNCHBA, &S::SNCHBD},
    {"shotgun damage", &E::dmLvl, 3, &S::lvlDMReq, nullptr, &E::dmNew, nullptr, 1, S::kShotgun,
     &S::dmPriceText, &S::dmBarBar, &S::SGDMBA, &S::SGDMBD},
    {"shotgun pellets", &E::blLvl, 3, &S::lvlBLReq, nullptr, &E::blNew, nullptr, 2, S::kShotgun,
     &S::blPriceText, &S::blBarBar, &S::SGBLBA, &S::SGBLBD},
    {"chicken bombs", &E::chiLvl, 3, nullptr, &S::chiReq, nullptr, nullptr, 1, kNoWeapon, &S::chiPriceText,
     &S::chiBarBar, &S::CHIBA, &S::CHIBD},
    {"freeze bombs", &E::freLvl, 4, nullptr, &S::freReq, nullptr, nullptr, 1, kNoWeapon, &S::frePriceText,
     &S::freBarBar, &S::FREBA, &S::FREBD},
};

// The rows the end screen's hint looks at, in its order (the bombs take no part).
constexpr S::Row kHintOrder[] = {S::FireRate, S::Overheat, S::Health, S::SniperRate,
                                 S::Charge,   S::Damage,   S::Pellets};

void Say(Text* t, const std::string& words) {
    if (t) t->text = words;
}

// The cast drops the fraction, so a count passing through 1234.9 shows as 1234.
std::string Coins(float value) {
    return TextFormat::Thousands(static_cast<long long>(value));
}

// In a strip of weapon icons, icon `lit` takes `yellow` and the others turn black.
void LightIcon(const std::vector<Ref<Image>>& strip, int lit, const Color& yellow) {
    // Empty entries are skipped but still take up an index, so a gap in the strip does not shift
    // which icon is lit.
    for (std::size_t i = 0; i < strip.size(); ++i)
        if (Image* icon = strip[i].get()) icon->color = static_cast<int>(i) == lit ? yellow : Color::black;
}

}  // namespace

void ShopScript::Fields(Reflect<ShopScript>& r) {
    r.Field("lvlRFReq", &S::lvlRFReq)
        .Field("lvlOHReq", &S::lvlOHReq)
        .Field("lvlHReq", &S::lvlHReq)
        .Field("lvlRFSNReq", &S::lvlRFSNReq)
        .Field("lvlCHReq", &S::lvlCHReq)
        .Field("lvlDMReq", &S::lvlDMReq)
        .Field("lvlBLReq", &S::lvlBLReq)
        .Field("chiReq", &S::chiReq)
        .Field("freReq", &S::freReq)
        .Field("barAmounts", &S::barAmounts)
        .Field("yellowColor", &S::yellowColor)
        .Field("nextScene", &S::nextScene)
        .Field("adding", &S::adding)
        .Field("bankMoney", &S::bankMoney)
        .Field("dummyBank", &S::dummyBank)
        .Field("dummyAdd", &S::dummyAdd)
        .Field("bankPlusMinus", &S::bankPlusMinus)
        .Field("fromDeathRegister", &S::fromDeathRegister)
        .Field("returnToFirstPage", &S::returnToFirstPage)
        .Field("win", &S::win)
        .Field("firstShop", &S::firstShop)
        .Field("adBtnAvail", &S::adBtnAvail)
        .Field("drCondition", &S::drCondition)
        .Field("drNum", &S::drNum)
        .Field("dm", &S::dm)
        .Field("mn", &S::mn)
        .Field("mon", &S::mon)
        .Field("frPriceText", &S::frPriceText)
        .Field("ohPriceText", &S::ohPriceText)
        .Field("hPriceText", &S::hPriceText)
        .Field("frsnPriceText", &S::frsnPriceText)
        .Field("chPriceText", &S::chPriceText)
        .Field("dmPriceText", &S::dmPriceText)
        .Field("blPriceText", &S::blPriceText)
        .Field("chiPriceText", &S::chiPriceText)
        .Field("frePriceText", &S::frePriceText)
        .Field("FireRateBar", &S::FireRateBar)
        .Field("ohBarBar", &S::ohBarBar)
        .Field("healthBar", &S::healthBar)
        .Field("FireRateSNBar", &S::FireRateSNBar)
        .Field("chBarBar", &S::chBarBar)
        .Field("dmBarBar", &S::dmBarBar)
        .Field("blBarBar", &S::blBarBar)
        .Field("chiBarBar", &S::chiBarBar)
        .Field("freBarBar", &S::freBarBar)
        .Field("MGRFBA", &S::MGRFBA)
        .Field("MGRFBD", &S::MGRFBD)
        .Field("MGOHBA", &S::MGOHBA)
        .Field("MGOHBD", &S::MGOHBD)
        .Field("MGHBA", &S::MGHBA)
        .Field("MGHBD", &S::MGHBD)
        .Field("SNRFBA", &S::SNRFBA)
        .Field("SNRFBD", &S::SNRFBD)
        .Field("SNCHBA", &S::SNCHBA)
        .Field("SNCHBD", &S::SNCHBD)
        .Field("SGDMBA", &S::SGDMBA)
        .Field("SGDMBD", &S::SGDMBD)
        .Field("SGBLBA", &S::SGBLBA)
        .Field("SGBLBD", &S::SGBLBD)
        .Field("CHIBA", &S::CHIBA)
        .Field("CHIBD", &S::CHIBD)
        .Field("FREBA", &S::FREBA)
        .Field("FREBD", &S::FREBD)
        .Field("AuraUp1", &S::AuraUp1)
        .Field("AuraUp2", &S::AuraUp2)
        .Field("AuraUp1SN", &S::AuraUp1SN)
        .Field("AuraUp2SN", &S::AuraUp2SN)
        .Field("AuraUp1SG", &S::AuraUp1SG)
        .Field("AuraUp2SG", &S::AuraUp2SG)
        .Field("AuraUpDM", &S::AuraUpDM)
        .Field("AuraImgDM", &S::AuraImgDM)
        .Field("AuraUpDMBig", &S::AuraUpDMBig)
        .Field("AuraImgDMBig", &S::AuraImgDMBig)
        .Field("MGTab", &S::MGTab)
        .Field("SNTab", &S::SNTab)
        .Field("SNRF", &S::SNRF)
        .Field("SNOH", &S::SNOH)
        .Field("SGTab", &S::SGTab)
        .Field("SGDM", &S::SGDM)
        .Field("SGBL", &S::SGBL)
        .Field("GLTab", &S::GLTab)
        .Field("GLFull", &S::GLFull)
        .Field("mgModel", &S::mgModel)
        .Field("snModel", &S::snModel)
        .Field("sgModel", &S::sgModel)
        .Field("glModel", &S::glModel)
        .Field("gunIcons", &S::gunIcons)
        .Field("gunIcons2", &S::gunIcons2)
        .Field("gunIcons4", &S::gunIcons4)
        .Field("page0", &S::page0)
        .Field("backButtonObj", &S::backButtonObj)
        .Field("AdBtnObj", &S::AdBtnObj)
        .Field("addTextObj", &S::addTextObj)
        .Field("TransOutCurtainForShop", &S::TransOutCurtainForShop)
        .Field("adBtnAnim", &S::adBtnAnim)
        .Field("bankAnim", &S::bankAnim)
        .Field("shopBankText", &S::shopBankText)
        .Field("addText", &S::addText)
        .Field("bestScoreText", &S::bestScoreText)
        .Field("sniperDemo", &S::sniperDemo)
        .Field("shotgunDemo", &S::shotgunDemo)
        .Field("source", &S::source)
        .Field("buySound", &S::buySound)
        .Field("refuseSound", &S::refuseSound)
        .Field("adSound", &S::adSound)
        .Method("Open", &S::Open)
        .Method("RegisterBackButton", &S::RegisterBackButton)
        .Method("ReturnToFirstPage", &S::ReturnToFirstPage)
        .Method("BackButton", &S::BackButton)
        .Method("CheckUpgradesAurasDM", &S::CheckUpgradesAurasDM)
        .Method("RefreshStoreBuyables", &S::RefreshStoreBuyables)
        .Method("LevelRateFire", &S::LevelRateFire)
        .Method("LevelOverheat", &S::LevelOverheat)
        .Method("LevelHealth", &S::LevelHealth)
        .Method("LevelRateFireSN", &S::LevelRateFireSN)
        .Method("LevelCharge", &S::LevelCharge)
        .Method("LevelDamageSG", &S::LevelDamageSG)
        .Method("LevelPelletsSG", &S::LevelPelletsSG)
        .Method("BuyChiBomb", &S::BuyChiBomb)
        .Method("BuyFreBomb", &S::BuyFreBomb)
        .Method("ActiveWeaponMG", &S::ActiveWeaponMG)
        .Method("ActiveWeaponSN", &S::ActiveWeaponSN)
        .Method("ActiveWeaponSG", &S::ActiveWeaponSG)
        .Method("ActiveWeaponRL", &S::ActiveWeaponRL)
        .Method("CheckUpgradesAuras", &S::CheckUpgradesAuras)
        .Method("GiveMoneyVisualsValues", &S::GiveMoneyVisualsValues)
        .Method("GetFirstShop", &S::GetFirstShop)
        .Method("ReplayForShop", &S::ReplayForShop)
        .Method("UpdateMoneyText", &S::UpdateMoneyText)
        .Method("PlaySniperDemo", &S::PlaySniperDemo)
        .Method("PlayShotgunDemo", &S::PlayShotgunDemo)
        .Method("NextPrice", &S::NextPrice);
}

// --- Reading the rows -------------------------------------------------------------------------------

int ShopScript::LevelOf(const Entries& e, Row row) {
    return e.*kRowDefs[row].level;
}

// Returns a reference into the caller's own copy of the record; writing through it changes nothing
// saved until that copy goes to sm::Save.
int& ShopScript::LevelOf(Entries& e, Row row) {
    return e.*kRowDefs[row].level;
}

int ShopScript::TopOf(Row row) {
    return kRowDefs[row].top;
}

// Gives the price of the step from `level` to the next one, or nothing when that step cannot be
// bought. With a list of 100 and 200 and a top of 5, level 1 costs 200, while level 2 has no price
// although the row is unfinished.
std::optional<int> ShopScript::PriceFor(Row row, int level) const {
    const RowDef& def = kRowDefs[row];
    // Must come before the list is indexed: a negative level cast to size_t would become a huge
    // index.
    if (level < 0 || level >= def.top) return std::nullopt;
    if (!def.prices) {
        const int price = this->*def.price;
        // Zero means different things in the two kinds of row: a bomb at 0 is not for sale, while
        // a 0 in a price list is a free level.
        if (price <= 0) return std::nullopt;  // no price set: not for sale
        return price;
    }
    const std::vector<int>& list = this->*def.prices;
    if (level >= static_cast<int>(list.size())) return std::nullopt;
    const int price = list[static_cast<std::size_t>(level)];
    if (price < 0) return std::nullopt;  // a negative price would pay the player: not for sale
    return price;
}

int ShopScript::NextPrice(int row) {
    // The row arrives as a plain number, so it is checked before the cast; -1 stands both for an
    // unknown row and for one with nothing left to buy.
    if (row < 0 || row >= kRows) return -1;
    const Row r = static_cast<Row>(row);
    return PriceFor(r, LevelOf(sm::Load(), r)).value_or(-1);
}

float ShopScript::BarFill(int level) const {
    if (barAmounts.empty()) return 0;
    // A level past the end of the list uses the last entry: with four amounts, level 5 reads entry
    // 3. A level below 0 reads entry 0.
    const int last = static_cast<int>(barAmounts.size()) - 1;
    return barAmounts[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

bool ShopScript::Glows(const Entries& e, Row row) const {
    const RowDef& def = kRowDefs[row];
    // Only rows of the weapon equipped in the record can glow, so health and the bombs stay dark
    // here however full the bank is.
    if (def.weapon == kNoWeapon || e.WeaponActive != def.weapon) return false;
    const std::optional<int> price = PriceFor(row, LevelOf(e, row));
    return price && e.MoneyBank >= *price;
}

// The first row still for sale decides: it lights the hint when the bank covers it. An
// unaffordable health row is passed over; a finished row (or one without a price) is skipped.
int ShopScript::HintRow(const Entries& e) const {
    // An unaffordable row other than health ends the search, even if a later one is cheap enough.
    // With 300 coins, a fire rate at 400 gives -1 although overheat costs 200; if fire rate is
    // finished, the search moves on and returns overheat.
    for (Row row : kHintOrder) {
        const std::optional<int> price = PriceFor(row, LevelOf(e, row));
        if (!price) continue;
        const bool affordable = e.MoneyBank >= *price;
        if (row == Health && !affordable) continue;
        return affordable ? row : -1;
    }
    return -1;
}

// Moves the shown balance and the amount still to take down by the same step, so they stay
// matched. With a step of 40, a target of 700 and both well clear of the snap distance, 1000 and
// 300 become 960 and 260.
bool ShopScript::CountDownStep(float& shown, float& add, float target, float dt) {
    const float step = kCountSpeed * dt;
    add = add >= kCountSnap ? std::max(0.0f, add - step) : 0.0f;
    if (shown >= target + kCountSnap) {
        // The clamp stops a long frame from overshooting the target. This call still returns false
        // even if it lands exactly on it; the next call finds nothing left and returns true.
        shown = std::max(target, shown - step);
        return false;
    }
    shown = target;
    return true;
}

// --- Lifecycle -------------------------------------------------------------------------------------

void ShopScript::OnEnable() {
    RefreshStoreBuyables();
}

void ShopScript::OnDisable() {
    // Closing the shop can interrupt a count, so the animation state is dropped and the text is
    // set to the saved balance. Otherwise the shop could reopen with a half-counted number and the
    // amount still showing.
    adding = false;
    dummyBank = dummyAdd = 0;
    ShowIf(addTextObj, false);
    Say(shopBankText, TextFormat::Thousands(sm::Load().MoneyBank));
}

void ShopScript::Update() {
    if (!adding) return;
    // Unscaled time keeps the count moving at the same pace when game time is slowed or stopped.
    const bool reached = CountDownStep(dummyBank, dummyAdd, bankPlusMinus, Time::unscaledDeltaTime());
    Say(shopBankText, Coins(dummyBank));
    if (reached) {
        Say(addText, " ");
        // The balance and the amount snap separately, so the count goes on until the amount has
        // run out too.
        if (dummyAdd <= 0) adding = false;
        return;
    }
    Say(addText, "-  " + Coins(dummyAdd));
}

// --- Redraw ----------------------------------------------------------------------------------------

void ShopScript::UpdateMoneyText() {
    Money* m = CoinCounter();
    int bank = sm::Load().MoneyBank;
    if (m) {
        // Call this before reading `moneyBankOld`, in the same order as GiveMoneyVisualsValues.
        // Without a counter the saved bank is shown.
        m->OldMoneyBank();
        bank = m->moneyBankOld;
    }
    // A one-time deduction from the displayed number only: with 1000 banked and a `drNum` of 200,
    // this redraw shows 800. Clearing the flag keeps the next redraw from subtracting it again.
    if (drCondition) {
        bank -= drNum;
        drCondition = false;
    }
    Say(shopBankText, TextFormat::Thousands(bank));
}

// Draws from the record passed in, not the saved one, so BuyLevel can show a new level before
// saving it.
void ShopScript::DrawRow(const Entries& e, Row row) {
    const RowDef& def = kRowDefs[row];
    const int level = LevelOf(e, row);
    if (Image* bar = (this->*def.bar).get()) bar->fillAmount = BarFill(level);
    Text* priceText = (this->*def.priceText).get();
    const bool finished = level >= def.top;
    const std::optional<int> price = PriceFor(row, level);
    if (finished) {
        if (priceText) {
            priceText->text = kFullyUpgraded;
            priceText->fontSize = kFullyUpgradedSize;
        }
    } else {
        Say(priceText, price ? TextFormat::Thousands(*price) : "Not for sale");
    }
    ShowIf(this->*def.done, finished);
    // At most one of the two objects is shown. An unfinished row without a price shows neither,
    // and its text says it is not for sale.
    ShowIf(this->*def.available, !finished && price.has_value());
}

void ShopScript::RefreshStoreBuyables() {
    UpdateMoneyText();
    const Entries e = sm::Load();
    // Redraws the weapon already in the record; EquipForNextRound is the one that saves a new
    // choice.
    Equip(e.WeaponActive);
    Say(bestScoreText, "Lvl: " + TextFormat::Thousands(e.bestLvl));
    for (int row = 0; row < kRows; ++row)
        DrawRow(e, static_cast<Row>(row));
    CheckUpgradesAuras();
}

// --- Buying ----------------------------------------------------------------------------------------

Money* ShopScript::CoinCounter() const {
    // A counter set on the shop wins over the round's own. The result can still be null, so
    // callers test it.
    return mon ? mon.get() : RoundContext::money();
}

void ShopScript::Refuse() {
    if (source) source->PlayOneShot(refuseSound);
    if (bankAnim) bankAnim->SetTrigger("shake");
}

// Buys one level of a row. Every reason to refuse is tested before the record is touched, so a
// refused buy leaves the level, the value and the bank as they were.
void ShopScript::BuyLevel(Row row) {
    const RowDef& def = kRowDefs[row];
    Entries e = sm::Load();
    // Taken before the level rises, and kept for the payment at the end; asking again after the
    // step would give the price of the following level.
    const std::optional<int> price = PriceFor(row, LevelOf(e, row));
    Money* m = CoinCounter();
    if (!price || e.MoneyBank < *price) {
        Refuse();
        return;
    }
    // Without a counter nothing could take the coins, so going on would give the level away for
    // free.
    if (!m) {
        Log::Error(std::string("shop: no coin counter in the scene; the ") + def.name + " cannot be bought");
        Refuse();
        return;
    }
    // Values start from their minimums, so a record that never met a scene start is stepped
    // from where the weapons would read it.
    UpgradeMinimums::Raise(e);
    e.*def.level += 1;
    // Each buy adds one fixed step: three pellet levels add 2 each, 6 in all, and five machine-gun
    // fire rate levels add 0.8 each, 4.0 in all.
    if (def.value) e.*def.value += def.step;
    if (def.intValue) e.*def.intValue += static_cast<int>(def.step);
    if (row == FreezeBomb) e.freezeFirstBuy = 1;
    DrawRow(e, row);
    // Must come before the weapon is told, since it re-reads the record. It must also come before
    // the payment: this copy still holds the bank without the price taken off, and saving it later
    // would put the old balance back.
    sm::Save(e);
    if (source) source->PlayOneShot(buySound);
    if (row == Health) {
        if (Player* p = RoundContext::player()) p->UpdateHealth();
    } else if (def.weapon != kNoWeapon) {
        TellWeapon(def.weapon);
    }
    GiveMoneyVisualsValues(*price);
    // Comes after the payment, so that glows are judged by what is left in the bank and by the new
    // level's price.
    CheckUpgradesAuras();
}

// Has the weapon in the player's hands-on set re-read its bought values. `weapon` must be a real
// weapon number: kNoWeapon is -1, which cannot be used as a shift count below, and BuyLevel
// filters it out.
void ShopScript::TellWeapon(int weapon) {
    Player* p = RoundContext::player();
    if (Weapon* w = p ? p->WeaponOfNumber(weapon) : nullptr) {
        w->UpgradesBought();
        return;
    }
    // One bit for each weapon keeps the note to a single log line apiece; the shotgun, number 2,
    // uses bit value 4.
    const unsigned bit = 1u << weapon;
    if (missingWeaponLogged_ & bit) return;
    missingWeaponLogged_ |= bit;
    Log::Info("shop: weapon " + std::to_string(weapon) +
              " is not in the scene; it reads its bought levels when it starts");
}

// Takes the price from the bank and sets up the count that Update plays. With 1000 banked and a
// price of 300, the shown balance starts at 1000, the amount at 300 and the target at 700.
void ShopScript::GiveMoneyVisualsValues(int takeMoney) {
    Money* m = CoinCounter();
    if (!m) {
        Log::Error("shop: no coin counter in the scene; the bank is unchanged");
        return;
    }
    m->OldMoneyBank();
    // Read before the purchase is booked, because the count has to start from the balance without
    // the price taken off.
    bankMoney = static_cast<float>(m->moneyBankOld);
    m->AddMoneyPurchase(-takeMoney);
    ShowIf(addTextObj, true);
    dummyAdd = static_cast<float>(takeMoney);
    dummyBank = bankMoney;
    bankPlusMinus = bankMoney - static_cast<float>(takeMoney);
    adding = true;
}

// --- Glows -----------------------------------------------------------------------------------------

void ShopScript::CheckUpgradesAuras() {
    // Depends on the saved weapon, levels and bank, so it has to run again after any of them
    // changes.
    const Entries e = sm::Load();
    ShowIf(AuraUp1, Glows(e, FireRate));
    ShowIf(AuraUp2, Glows(e, Overheat));
    ShowIf(AuraUp1SN, Glows(e, SniperRate));
    ShowIf(AuraUp2SN, Glows(e, Charge));
    // On the shotgun the first glow belongs to pellets and the second to damage, the reverse of
    // their order in the row table.
    ShowIf(AuraUp1SG, Glows(e, Pellets));
    ShowIf(AuraUp2SG, Glows(e, Damage));
}

void ShopScript::CheckUpgradesAurasDM() {
    const Entries e = sm::Load();
    // HintRow returns a row index, and 0 is a valid one (the machine-gun fire rate), so only
    // negative values mean there is no hint.
    const bool lit = HintRow(e) >= 0;
    const bool big = e.androidOptimiseSpec == 1;
    // The big and the normal pair exclude each other; with no hint all four objects are hidden.
    ShowIf(AuraUpDMBig, lit && big);
    ShowIf(AuraImgDMBig, lit && big);
    ShowIf(AuraUpDM, lit && !big);
    ShowIf(AuraImgDM, lit && !big);
}

// --- Equip -----------------------------------------------------------------------------------------

void ShopScript::Equip(int weapon) {
    // An unknown number is drawn as the machine gun, so one model and one tab are chosen in any
    // case. The record is not changed here.
    if (weapon < kMachineGun || weapon > kLauncher) weapon = kMachineGun;
    ShowIf(mgModel, weapon == kMachineGun);
    ShowIf(snModel, weapon == kSniper);
    ShowIf(sgModel, weapon == kShotgun);
    ShowIf(glModel, weapon == kLauncher);
    ShowIf(MGTab, weapon == kMachineGun);
    ShowIf(SNTab, weapon == kSniper);
    ShowIf(SNRF, weapon == kSniper);
    ShowIf(SNOH, weapon == kSniper);
    ShowIf(SGTab, weapon == kShotgun);
    ShowIf(SGDM, weapon == kShotgun);
    ShowIf(SGBL, weapon == kShotgun);
    ShowIf(GLTab, weapon == kLauncher);
    ShowIf(GLFull, weapon == kLauncher);
    // Each weapon's icon strip lights its own icon (the machine gun uses the first strip).
    const std::vector<Ref<Image>>& strip = weapon == kShotgun    ? gunIcons2
                                           : weapon == kLauncher ? gunIcons4
                                                                 : gunIcons;
    // The weapon number doubles as the index in the strip, so each strip must list its icons in
    // weapon number order: the shotgun lights entry 2 of `gunIcons2`. The other strips keep their
    // colours.
    LightIcon(strip, weapon, yellowColor);
}

void ShopScript::EquipForNextRound(int weapon) {
    Entries e = sm::Load();
    e.WeaponActive = weapon;
    // Saved before the glows are checked, because CheckUpgradesAuras loads the record to see which
    // weapon is equipped.
    sm::Save(e);
    Equip(weapon);
    CheckUpgradesAuras();
}

// --- Open and leave --------------------------------------------------------------------------------

void ShopScript::Open() {
    gameObject()->SetActive(true);
    GetFirstShop();
}

// Records where the shop was opened from. BackButton uses it to choose between the end screen and
// the start menu, and StartNextRound to choose between loading a scene and starting this one's
// round.
void ShopScript::RegisterBackButton(bool fromDeath) {
    fromDeathRegister = fromDeath;
    if (fromDeath) RefreshStoreBuyables();
}

void ShopScript::GetFirstShop() {
    // The entrance of the ad button runs once for this shop object; later openings return here.
    if (firstShop) return;
    if (sm::Load().stopAdViaRC == 0) ShowIf(AdBtnObj, true);
    if (adBtnAnim) adBtnAnim->SetTrigger("EnterAdShopTrig");
    if (source) source->PlayOneShot(adSound);
    // Set even when the record kept the button hidden; BackButton tests `stopAdViaRC` again before
    // showing it.
    adBtnAvail = true;
    firstShop = true;
}

void ShopScript::BackButton() {
    const Entries e = sm::Load();
    // Back works in two stages: from an inner page it returns to the first page and keeps the shop
    // open. Clearing the flag there lets the next press leave the shop.
    if (returnToFirstPage) {
        if (adBtnAvail && e.stopAdViaRC == 0) ShowIf(AdBtnObj, true);
        UpdateMoneyText();
        ShowIf(page0, true);
        ShowIf(backButtonObj, true);
        returnToFirstPage = false;
        RefreshStoreBuyables();
        return;
    }
    if (fromDeathRegister) {
        if (deathMenu* screen = dm.get()) {
            // Set before the screen is activated, so it is already in place when the screen's own
            // enable code runs.
            screen->fromShop = true;
            screen->gameObject()->SetActive(true);
            deathMenu::rewardOnce = false;
            // The balance is read again here so that the end screen starts from what is left after
            // shopping, with both of its numbers equal.
            screen->bankPlusAdd = screen->dummyBank = static_cast<float>(sm::Load().MoneyBank);
        }
        // The hint on the screen's shop button follows what the bank can still buy.
        CheckUpgradesAurasDM();
    } else if (menu* start = mn.get()) {
        if (e.Joy == 0) ShowIf(start->caliBtnObj, true);
        start->gameObject()->SetActive(true);
    }
    // Switched off after the other screen is up; OnDisable then ends any count still running.
    gameObject()->SetActive(false);
}

namespace {

// Starts or stops a weapon's demo film (`what` names it in the log when the scene has none).
void PlayDemo(VideoPlayer* film, bool on, const char* what) {
    // A scene may leave the film out, so a missing one is logged and the press does nothing else.
    if (!film) {
        Log::Info(std::string("shop: the ") + what + " demo film is not in this scene");
        return;
    }
    if (on)
        film->Play();
    else
        film->Stop();
}

}  // namespace

void ShopScript::PlaySniperDemo(bool OnOff) {
    PlayDemo(sniperDemo.get(), OnOff, "sniper rifle's");
}

void ShopScript::PlayShotgunDemo(bool OnOff) {
    PlayDemo(shotgunDemo.get(), OnOff, "shotgun's");
}

// --- Play from the shop ----------------------------------------------------------------------------

void ShopScript::ReplayForShop() {
    // Ignores further presses during the delay, which would otherwise start a second sequence and
    // a second round. StartNextRound lifts the block.
    if (leaving_) return;
    leaving_ = true;
    // These counters are static and outlive the scene's objects, so the next round would begin
    // with the old numbers if they were not cleared.
    Player::aliveCountE1 = 0;
    Player::aliveCountE2 = 0;
    Player::coinGoing = 0;
    Money::roundMoney = 0;
    ShowIf(TransOutCurtainForShop, true);
    deathMenu::SaveLeaving(win, sm::Load().BossMode == 1);
    StartSequence(DelayReplay());
}

Sequence ShopScript::DelayReplay() {
    // Waits in real time, so the delay also ends when game time is stopped.
    co_await WaitRealtime(kReplayDelay);
    ShowIf(TransOutCurtainForShop, false);
    deathMenu::SaveLeaving(win, sm::Load().BossMode == 1);
    StartNextRound();
}

// After a round the next one comes from the dispatcher scene (the progress may have moved on);
// from the start menu the round of this scene starts with the weapon now equipped.
void ShopScript::StartNextRound() {
    // Lifted first because the start menu path only hides this shop, and the same object must be
    // able to start a round again later.
    leaving_ = false;
    if (fromDeathRegister) {
        // The time scale is global, so it is put back to normal before the next scene is
        // requested.
        Time::SetTimeScale(1);
        Engine* engine = Engine::Current();
        if (!engine) return;
        Log::Info("shop: playing on through " + nextScene);
        engine->RequestSceneLoad(nextScene);
        return;
    }
    if (menu* start = mn.get()) {
        // The menu is made active before it is told to repeat its start and play.
        start->gameObject()->SetActive(true);
        start->RepeateStartIfShop();
        start->Play();
    } else {
        Log::Warning("shop: no start menu in the scene; the round cannot start from the shop");
    }
    gameObject()->SetActive(false);
}

}  // namespace pb
