/*
 * Keeps a round's coins as two numbers: roundMoney takes earnings at once, while displayScore
 * climbs after it in timed steps. EveryPeriod drives both the count-up and the coin sounds,
 * reading its period through a pointer so that a step can change the pace. At a win the order
 * matters: RewordPerLevelWin has to change roundMoney before AddMoneyDrop writes it to the save
 * record. Bank changes start from the cached moneyBankOld, so OldMoneyBank has to run between
 * banking a round and the next purchase.
 */
#include "round/Money.h"

#include "round/RoundContext.h"

#include <algorithm>

#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/TextFormat.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

int Money::roundMoney = 0;

namespace {
// Scale of the pulsing part from which the pulse whooshes.
constexpr float kWhooshScale = 1.194f;
constexpr float kWhooshDelay = 0.1f;
constexpr float kCoinSoundVolume = 0.7f;
constexpr float kWhooshVolume = 0.5f;
constexpr int kBarrelBonus = 5000;
constexpr int kFiveKStep = 100;
constexpr float kFiveKBadgeSeconds = 1.2f;
constexpr float kFiveKStepSeconds = 4.0f;  // after the badge is gone
}  // namespace

void Money::Fields(Reflect<Money>& r) {
    r.Field("roundAddMoney", &Money::roundAddMoney)
        .Field("displayScore", &Money::displayScore)
        .Field("incrament", &Money::incrament)
        .Field("moneyBankOld", &Money::moneyBankOld)
        .Field("times5kDrop", &Money::times5kDrop)
        .Field("finalUp", &Money::finalUp)
        .Field("numToAdd", &Money::numToAdd)
        .Field("moneyText", &Money::moneyText)
        .Needed()
        .Field("adderTxt", &Money::adderTxt)
        .Needed()
        .Field("shopBankText", &Money::shopBankText)
        .Field("pump", &Money::pump)
        .Needed()
        .Triggers({"Pump10Trig"})
        .Field("adderAnim", &Money::adderAnim)
        .Needed()
        .Triggers({"add"})
        .Field("moneyTextObj", &Money::moneyTextObj)
        .Field("moneyOb", &Money::moneyOb)
        .Field("add5k", &Money::add5k)
        .Field("coinSpriteSilver", &Money::coinSpriteSilver)
        .Field("coinSpriteGoldWithHat", &Money::coinSpriteGoldWithHat)
        .Field("coinSounds", &Money::coinSounds)
        .Needed()
        .Field("coinSoundsWhoosh", &Money::coinSoundsWhoosh)
        .Field("coinSource", &Money::coinSource)
        .Needed()
        .Field("coinWhooshSource", &Money::coinWhooshSource)
        .Field("wp", &Money::wp)
        // Working state, reflected so the console can read it.
        .Field("incramentSpeed", &Money::incramentSpeed)
        .Field("incramentSpeedAudio", &Money::incramentSpeedAudio)
        .Field("incramentStopper", &Money::incramentStopper)
        .Field("slowIncrament", &Money::slowIncrament)
        .Field("isPumping", &Money::isPumping)
        .Method("StartIngameCoinsThings", &Money::StartIngameCoinsThings)
        .Method("CoinAdder", &Money::CoinAdder)
        .Method("ReadyToPumpStarter", &Money::ReadyToPumpStarter)
        .Method("BerrelChickenGot", &Money::BerrelChickenGot)
        .Method("SwitchToCoinHat", &Money::SwitchToCoinHat)
        .Method("RewordPerLevelWin", &Money::RewordPerLevelWin)
        .Method("AddMoneyDrop", &Money::AddMoneyDrop)
        .Method("AddMoneyPurchase", &Money::AddMoneyPurchase)
        .Method("OldMoneyBank", &Money::OldMoneyBank)
        .Method("UpdateBankText", &Money::UpdateBankText)
        .Method("UpdatePrefBank", &Money::UpdatePrefBank)
        .Method("UnpauseResetPump", &Money::UnpauseResetPump)
        .Method("AddRoundMoney", &Money::AddRoundMoney)
        .Method("RoundMoney", &Money::RoundMoney);
}

// --- Set-up and the loops ------------------------------------------------------------------------

void Money::Awake() {
    RoundContext::Join(*this);
}

void Money::Start() {
    incrament = 5;
    displayScore = 0;
    ShowCount();
    slowIncrament = sm::Load().targetLvl == 0;  // has not won level 1 yet
    if (!wp) Log::Warning("Money: no round controller (wp) is set; the count-up treats the round as wave 1");
    if (!(wp && wp->bossMode)) StartSequence(EveryPeriod(&incramentSpeedAudio, &Money::CoinSoundStep));
    OldMoneyBank();
    if (moneyTextObj) moneyTextScale_ = moneyTextObj->transform().localScale();
}

void Money::StartIngameCoinsThings() {
    if (countingUp_) return;
    // The flag follows the returned id, so a start that yields id 0 leaves it false and a later
    // call can try again.
    countingUp_ = StartSequence(EveryPeriod(&incramentSpeed, &Money::CountUpStep)).id != 0;
}

// Due times advance from the previous due time, not from the current frame, so late frames cause
// no drift. With a period of 0.05 s and a frame landing 0.12 s after the start, the steps due at
// 0.05 and 0.10 both run and the next wait is 0.03 s.
Sequence Money::EveryPeriod(const float* period, void (Money::*step)()) {
    Engine& engine = *Engine::Current();
    double next = engine.clock().time + *period;
    while (true) {
        co_await Wait(static_cast<float>(next - engine.clock().time));
        // Run every step that is due by now; each step may change the period for the next one.
        while (engine.clock().time + 1e-9 >= next) {
            (this->*step)();
            // The floor of 0.001 s keeps the due time moving even for a period of zero or less;
            // without it the inner loop would never end.
            next += std::max(*period, 0.001f);
        }
    }
}

void Money::CountUpStep() {
    if (displayScore < roundMoney) {
        if (!isPumping) {
            if (pump) pump->SetBool("WhileTruePump", true);
            isPumping = true;
        }
        const int wave = wp ? wp->level : 1;
        // Tests for above 2 rather than exactly 3, so a counter with nothing to count in wave 3
        // makes its jump later. After the jump, 25 coins per 0.05 s give 500 a second, and the
        // 0.025 s period from wave 7 doubles that.
        if (wave > 2) {
            if (!incramentStopper && !slowIncrament) {
                // Wave 3: the counter lands on the true sum and climbs faster from then on.
                displayScore = roundMoney;
                if (fiveKShowing_)
                    keptIncrament_ = 25;  // the 5k show hands the faster step back when it ends
                else
                    incrament = 25;
                incramentStopper = true;
                ShowCount();
                return;
            }
            if (wave > 6) incramentSpeed = 0.025f;
        }
        displayScore += incrament;
        ShowCount();
    } else {
        if (pump) pump->SetBool("WhileTruePump", false);
        isPumping = false;
    }
}

void Money::ShowCount() {
    if (moneyText) moneyText->text = TextFormat::Thousands(displayScore);
}

void Money::CoinSoundStep() {
    if (Player::coinGoing <= 0 || !coinSource || coinSounds.empty()) return;
    const AssetRef<AudioClip>& clip =
        coinSounds[static_cast<std::size_t>(Random::Index(static_cast<int>(coinSounds.size())))];
    if (clip) coinSource->PlayOneShot(clip, kCoinSoundVolume);
}

void Money::Update() {
    if (!moneyOb) return;
    if (moneyOb->transform().localScale().x >= kWhooshScale) {
        // Arms again only below the threshold, so a scale held at 1.25 over several frames
        // whooshes once and must drop under 1.194 before the next.
        if (whooshArmed_) {
            whooshArmed_ = false;
            StartSequence(Whoosh());
        }
    } else {
        whooshArmed_ = true;
    }
}

Sequence Money::Whoosh() {
    co_await Wait(kWhooshDelay);
    if (coinWhooshSource && coinSoundsWhoosh) coinWhooshSource->PlayOneShot(coinSoundsWhoosh, kWhooshVolume);
}

// --- The adder, the pulse and the badges --------------------------------------------------------

void Money::CoinAdder(int num, bool end) {
    if (end) {
        numToAdd = 0;
        if (adderTxt) adderTxt->text.clear();
        return;
    }
    numToAdd += num;
    if (adderTxt) adderTxt->text = "+ " + TextFormat::Thousands(numToAdd);
    if (adderAnim) adderAnim->SetTrigger("add");
}

void Money::ReadyToPumpStarter() {
    if (pump) pump->SetTrigger("Pump10Trig");
}

void Money::AddRoundMoney(int amount) {
    roundMoney += amount;
    CoinAdder(amount, false);
    ReadyToPumpStarter();
}

void Money::BerrelChickenGot() {
    times5kDrop += kBarrelBonus;
    // A second barrel chicken during the show starts it again but keeps the step from before both.
    if (!fiveKShowing_) keptIncrament_ = incrament;
    fiveKShowing_ = true;
    incrament = kFiveKStep;
    if (add5k) add5k->SetActive(true);
    // The earlier show has to stop first, or its timer would hide the badge and restore the step
    // in the middle of the new show.
    StopSequence(fiveKShow_);
    fiveKShow_ = StartSequence(FiveKShow());
}

Sequence Money::FiveKShow() {
    co_await Wait(kFiveKBadgeSeconds);
    if (add5k) add5k->SetActive(false);
    co_await Wait(kFiveKStepSeconds);
    // Read only now, since a wave-3 jump during the show may have raised it to 25.
    incrament = keptIncrament_;
    fiveKShowing_ = false;
}

void Money::SwitchToCoinHat() {
    if (coinSpriteSilver) coinSpriteSilver->SetActive(false);
    if (coinSpriteGoldWithHat) coinSpriteGoldWithHat->SetActive(true);
}

// --- Rewards and the bank -------------------------------------------------------------------------

void Money::RewordPerLevelWin(int level, bool replay, bool boss) {
    // The reward goes in before the divisions, so coins earned in play shrink too. With 4000
    // coins, a replayed win at index 1 gives 19000 / 3 = 6333, and roundAddMoney becomes 15000 / 3
    // = 5000. Each call adds and divides again, so a win may call this once.
    if (level >= 0 && level < 10) {
        roundMoney += kLevelReward[level];
        roundAddMoney = kLevelReward[level];
    }
    if (replay) {
        roundMoney /= 3;
        roundAddMoney /= 3;
    }
    // Needs the record as it was before this win: with bossKilledNum already raised, even a first
    // victory would be quartered. A replayed boss win is divided twice, so 120000 becomes 40000
    // and then 10000.
    if (boss && sm::Load().bossKilledNum > 0) {
        roundMoney /= 4;
        roundAddMoney /= 4;
    }
}

void Money::AddMoneyDrop() {
    // The whole record is loaded and only the bank replaced, so the save keeps its other fields.
    // moneyBankOld stays as it was: 1000 with 300 round coins gives 1300 however often this runs.
    Entries e = sm::Load();
    e.MoneyBank = moneyBankOld + roundMoney;
    sm::Save(e);
}

void Money::AddMoneyPurchase(int amount) {
    Entries e = sm::Load();
    e.MoneyBank = moneyBankOld + amount;
    sm::Save(e);
    // Without the reload a second purchase would start from the old sum and undo the first. From
    // 1000, spending 300 and then 200 leaves 700 and then 500.
    OldMoneyBank();
}

void Money::OldMoneyBank() {
    moneyBankOld = sm::Load().MoneyBank;
}

void Money::UpdateBankText() {
    Log::Info("this7");
    if (shopBankText) shopBankText->text = std::to_string(moneyBankOld);
}

// Reads the record afresh, so right after AddMoneyDrop it shows the new bank while UpdateBankText
// still shows the cached one.
void Money::UpdatePrefBank() {
    Log::Info("this8");
    if (shopBankText) shopBankText->text = TextFormat::Thousands(sm::Load().MoneyBank);
}

void Money::UnpauseResetPump() {
    if (moneyTextObj) moneyTextObj->transform().SetLocalScale(moneyTextScale_);
    if (wp) wp->UnpauseResetPump();
}

}  // namespace pb
