/*
 * Runs the end-of-round screen from activation to the next scene load. OnEnable stops the round
 * and starts two sequences: the chicken wipe, and DelayItems, which opens the panels in timed
 * steps, settles win or loss, fills the money figures and finally sets counting_. From then on
 * Update moves the bank figure each frame, and AddDouble can switch it to the static set of
 * counters. The save record is loaded, changed and saved again at each step, so a copy held across
 * another method's save goes stale. Replay and ShopBtnFromDeathMenu lead out of the screen.
 */
#include "frontend/deathMenu.h"

#include <algorithm>

#include "boss/ArmyBarrelChickController.h"
#include "enemies/Target.h"
#include "enemies/TargetE2.h"
#include "enemies/TargetE4.h"
#include "frontend/ShowIf.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Vector2.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextFormat.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/TrainLine.h"
#include "round/UpgradeShop.h"
#include "round/WaveSpawner.h"
#include "round/lookUpFailsafeScript.h"

namespace pb {

// Static, so the reward mark and its three figures outlive this object until ResetRewardCounters
// clears them. While the mark is true, AddDouble refuses and Update counts with the second set.
bool deathMenu::rewardOnce = false;
float deathMenu::dummyBank2 = 0;
float deathMenu::dummyAdd2 = 0;
float deathMenu::bankPlusAdd2 = 0;

namespace {

// Where the result items go in endless and boss rounds (the result box's own coordinates).
constexpr Vector2 kEndlessScorePlace{185, 79};
constexpr Vector2 kBossLabelPlace{185, 20};
constexpr Vector2 kBossTickPlace{280, 25};
constexpr Vector2 kBossCrossPlace{280, 20};
constexpr float kBossLabelSize = 30;
constexpr float kBankGroupHeight = 38;
constexpr float kKeyTickScale = 0.6f;
constexpr float kNoVideoSeconds = 2.0f;

// Reward kinds of the end screen's video buttons (the ad controller's numbers).
constexpr int kCoinRewardKind = 2;
constexpr int kSkipLevelKind = 7;

void Say(Text* t, const std::string& words) {
    if (t) t->text = words;
}

// Moves a UI object by its anchored position and any other object by local x and y with its depth
// kept. A null object is skipped here, while PlaceOf dereferences its argument, so its callers
// test first.
void Place(GameObject* go, Vector2 at) {
    if (!go) return;
    if (RectTransform* rt = go->GetComponent<RectTransform>()) {
        rt->anchoredPosition = at;
        return;
    }
    const Vector3 p = go->transform().localPosition();
    go->transform().SetLocalPosition(Vector3(at.x, at.y, p.z));
}

// Where `go` stands in its parent (canvas units for UI objects).
Vector2 PlaceOf(GameObject* go) {
    if (RectTransform* rt = go->GetComponent<RectTransform>()) return rt->anchoredPosition;
    const Vector3 p = go->transform().localPosition();
    return Vector2(p.x, p.y);
}

// Puts `go` where its marker stands (both share a parent in the template).
void PlaceAtMarker(GameObject* go, GameObject* marker) {
    if (go && marker) Place(go, PlaceOf(marker));
}

// Member pointers that let StoreBest and BestOf pick a record field by level index. The position
// in the table is the index, so the order must follow the field numbers.
constexpr int Entries::*kBest[10] = {&Entries::bestChicken0, &Entries::bestChicken1, &Entries::bestChicken2,
                                     &Entries::bestChicken3, &Entries::bestChicken4, &Entries::bestChicken5,
                                     &Entries::bestChicken6, &Entries::bestChicken7, &Entries::bestChicken8,
                                     &Entries::bestChicken9};
// Offset by one against kBest: entry 0 is KeyLevel1, which is why KeysOf subtracts 1.
constexpr int Entries::*kKeys[10] = {
    &Entries::KeyLevel1, &Entries::KeyLevel2, &Entries::KeyLevel3, &Entries::KeyLevel4, &Entries::KeyLevel5,
    &Entries::KeyLevel6, &Entries::KeyLevel7, &Entries::KeyLevel8, &Entries::KeyLevel9, &Entries::KeyLevel10};

// Both bounds are inclusive. This is the guard for the table lookups, which do no checking of
// their own.
bool InRange(int i, int lo, int hi) {
    return i >= lo && i <= hi;
}

}  // namespace

// The private flags leaving_, progressDone_ and counting_ are not registered, and neither are the
// static counters, so reflected data cannot preset them.
void deathMenu::Fields(Reflect<deathMenu>& r) {
    r.Field("targets", &deathMenu::targets)
        .Field("nextScene", &deathMenu::nextScene)
        .Field("win", &deathMenu::win)
        .Field("isBossMode", &deathMenu::isBossMode)
        .Field("fromShop", &deathMenu::fromShop)
        .Field("chanceOfPopupShare", &deathMenu::chanceOfPopupShare)
        .Field("autoOpenSare", &deathMenu::autoOpenSare)
        .Field("canOpenShare", &deathMenu::canOpenShare)
        .Field("isWave", &deathMenu::isWave)
        .Field("blockSharePopup", &deathMenu::blockSharePopup)
        .Field("addMoney", &deathMenu::addMoney)
        .Field("bankMoney", &deathMenu::bankMoney)
        .Field("dummyBank", &deathMenu::dummyBank)
        .Field("dummyAdd", &deathMenu::dummyAdd)
        .Field("bankPlusAdd", &deathMenu::bankPlusAdd)
        .Field("moneyTing", &deathMenu::moneyTing)
        .Field("hold", &deathMenu::hold)
        .Field("baseAmount", &deathMenu::baseAmount)
        .Field("newScoreBool", &deathMenu::newScoreBool)
        .Field("clapSoundPlayed", &deathMenu::clapSoundPlayed)
        .Field("WhiteCurtain", &deathMenu::WhiteCurtain)
        .Field("blackTransBg", &deathMenu::blackTransBg)
        .Field("mainBgPanel", &deathMenu::mainBgPanel)
        .Field("bgPanel", &deathMenu::bgPanel)
        .Field("bgRed", &deathMenu::bgRed)
        .Field("deathItems", &deathMenu::deathItems)
        .Field("deadText", &deathMenu::deadText)
        .Field("winText", &deathMenu::winText)
        .Field("popUp", &deathMenu::popUp)
        .Field("skipLevelBtn", &deathMenu::skipLevelBtn)
        .Field("shareButton", &deathMenu::shareButton)
        .Field("shareButtonGrey", &deathMenu::shareButtonGrey)
        .Field("newLevelText", &deathMenu::newLevelText)
        .Field("TransOutCurtain", &deathMenu::TransOutCurtain)
        .Field("scoreTextObj", &deathMenu::scoreTextObj)
        .Field("bestScoreTextObj", &deathMenu::bestScoreTextObj)
        .Field("newScore", &deathMenu::newScore)
        .Field("newScoreMarker", &deathMenu::newScoreMarker)
        .Field("keyLvlDeadIndicator", &deathMenu::keyLvlDeadIndicator)
        .Field("tickTarget", &deathMenu::tickTarget)
        .Field("tickMarker", &deathMenu::tickMarker)
        .Field("xTarget", &deathMenu::xTarget)
        .Field("xMarker", &deathMenu::xMarker)
        .Field("bigAdd", &deathMenu::bigAdd)
        .Field("bankAndSprites", &deathMenu::bankAndSprites)
        .Field("WatchAdButton", &deathMenu::WatchAdButton)
        .Field("WatchAdCoinsAura", &deathMenu::WatchAdCoinsAura)
        .Field("noVideoText", &deathMenu::noVideoText)
        .Field("shopBtnAndroidObj", &deathMenu::shopBtnAndroidObj)
        .Field("shopBtnIOSdObj", &deathMenu::shopBtnIOSdObj)
        .Field("shareWindow", &deathMenu::shareWindow)
        .Field("clipPlayerPopupObj", &deathMenu::clipPlayerPopupObj)
        .Field("exportButton", &deathMenu::exportButton)
        .Field("readyToShareIcon", &deathMenu::readyToShareIcon)
        .Field("clipPlayerPopupObjRect", &deathMenu::clipPlayerPopupObjRect)
        .Field("dummyClipPlayerPopupObjRect", &deathMenu::dummyClipPlayerPopupObjRect)
        .Field("scoreText", &deathMenu::scoreText)
        .Field("bestScoreText", &deathMenu::bestScoreText)
        .Field("keyLvlDeadText", &deathMenu::keyLvlDeadText)
        .Field("bigAddText", &deathMenu::bigAddText)
        .Field("targetObjTxt", &deathMenu::targetObjTxt)
        .Field("totalText", &deathMenu::totalText)
        .Field("addText", &deathMenu::addText)
        .Field("rewardbtnAmount", &deathMenu::rewardbtnAmount)
        .Field("addWatchText", &deathMenu::addWatchText)
        .Field("shareAnim", &deathMenu::shareAnim)
        .Field("clipPlayer", &deathMenu::clipPlayer)
        .Field("shareBtnAnim", &deathMenu::shareBtnAnim)
        .Field("sourceChing", &deathMenu::sourceChing)
        .Field("chingClip", &deathMenu::chingClip)
        .Field("cameraSnap", &deathMenu::cameraSnap)
        .Field("keyLvlIndicator", &deathMenu::keyLvlIndicator)
        .Field("bossHealthBar", &deathMenu::bossHealthBar)
        .Field("lookUpScript", &deathMenu::lookUpScript)
        .Field("shop", &deathMenu::shop)
        .Method("DeactivateStuff", &deathMenu::DeactivateStuff)
        .Method("MoveBankTextAndSpritesUp", &deathMenu::MoveBankTextAndSpritesUp)
        .Method("ChickenWipe", &deathMenu::ChickenWipe)
        .Method("WinStuff", &deathMenu::WinStuff)
        .Method("AddDouble", &deathMenu::AddDouble)
        .Method("WindowUpDown", &deathMenu::WindowUpDown)
        .Method("ShowClip", &deathMenu::ShowClip)
        .Method("TurnShareButonToIdle", &deathMenu::TurnShareButonToIdle)
        .Method("cameraSnapSound", &deathMenu::cameraSnapSound)
        .Method("ChingWin", &deathMenu::ChingWin)
        .Method("DelayChing2", &deathMenu::DelayChing2)
        .Method("DelayChing", &deathMenu::DelayChing)
        .Method("getAdCoinsFromSupportDevMenu", &deathMenu::getAdCoinsFromSupportDevMenu)
        .Method("Requestrev", &deathMenu::Requestrev)
        .Method("ShopBtnFromDeathMenu", &deathMenu::ShopBtnFromDeathMenu)
        .Method("Replay", &deathMenu::Replay)
        .Method("CloseCompletionPopup", &deathMenu::CloseCompletionPopup)
        .Method("SetWin", &deathMenu::SetWin)
        .Method("RewardUnavailable", &deathMenu::RewardUnavailable);
}

// --- Rules --------------------------------------------------------------------------------------

void deathMenu::ShareRoll(int& saved, bool& autoOpen, int roll, bool blocked) {
    // With 0 no roll is used: a screen that has not opened the window by itself only re-arms the
    // record to 1. At least one screen therefore passes between two automatic openings.
    if (saved == 0) {
        if (!autoOpen) saved = 1;
        return;
    }
    // A record of 1 hits on roll 1 only, a record of 2 on rolls 1, 2 and 3. A blocked hit changes
    // neither value, so the chance is kept for a later screen.
    const bool hit = (saved == 1 && roll == 1) || (saved == 2 && roll <= 3);
    if (hit && !blocked) {
        autoOpen = true;
        saved = 0;
    }
}

int deathMenu::RewardFor(float hold) {
    // Tested from the top down. In whole coins, 1999 pays 5000, 2000 and 4999 pay 10000, and 5000
    // pays 15000; zero or less still gets the small reward.
    if (hold > 4999) return kRewardLarge;
    if (hold > 1999) return kRewardMedium;
    return kRewardSmall;
}

std::string deathMenu::RewardLabel(int amount) {
    return "+" + TextFormat::Thousands(amount);
}

bool deathMenu::CountLoss(Entries& e, bool bossOrEndless) {
    // Only a loss on the newest story level counts. Boss and endless rounds, level index 9 and
    // replays of older levels leave the streak untouched and return false.
    if (bossOrEndless || e.lvlnum == 9 || e.lvlnum != e.targetLvl) return false;
    e.diedInRow += 1;
    // The first loss makes the streak 1 and returns false, the second makes it 2 and returns true
    // while stopAdViaRC is 0. The streak has grown in either case, so the caller must save the
    // record.
    return e.diedInRow > 1 && e.stopAdViaRC == 0;
}

bool deathMenu::AdvanceProgress(Entries& e, bool bossMode) {
    // Cleared before the checks below, so a win that unlocks nothing still ends the streak.
    e.diedInRow = 0;
    if (bossMode) e.bossKilledNum += 1;
    // SelectLevel runs one ahead of targetLvl: with targetLvl 1, only a win at SelectLevel 2
    // unlocks, and targetLvl becomes 2. Replays of older levels, boss wins, a set stopLevels and a
    // targetLvl above 8 unlock nothing.
    if (e.targetLvl > 8 || e.SelectLevel != e.targetLvl + 1 || e.stopLevels != 0 || bossMode) return false;
    int next = e.SelectLevel;
    // Example: targetLvl 2 won at SelectLevel 3 becomes 4, and the next unlock then needs
    // SelectLevel 5. BossSeen is raised only from 0, so a later value is kept.
    if (next == 3) {  // index 3 is the boss arena: the story goes on at index 4
        next = 4;
        if (e.BossSeen == 0) e.BossSeen = 1;
    }
    e.targetLvl = next;
    return true;
}

bool deathMenu::StoreBest(Entries& e, int lvlnum, int chickens) {
    if (!InRange(lvlnum, 0, 9)) return false;
    // A reference into the record, so the assignment below changes e itself; saving it is left to
    // the caller.
    int& best = e.*kBest[lvlnum];
    if (chickens <= best) return false;
    best = chickens;
    return true;
}

int deathMenu::BestOf(const Entries& e, int lvlnum) {
    return InRange(lvlnum, 0, 9) ? e.*kBest[lvlnum] : 0;
}

int deathMenu::KeysOf(const Entries& e, int selectLevel) {
    return InRange(selectLevel, 1, 10) ? e.*kKeys[selectLevel - 1] : 0;
}

bool deathMenu::CountStep(float& shown, float& add, float target, float dt) {
    // Example with dt 0.02: the step is 80 coins, so shown 1000, add 500 and target 1500 become
    // 1080, 420 and an unchanged 1500.
    const float step = kCountSpeed * dt;
    // Anything below 10 drops straight to 0, and the max keeps a long frame from driving the
    // figure negative.
    add = add >= kCountSnap ? std::max(0.0f, add - step) : 0.0f;
    // With target 1500, a shown value of 1490 still steps, while 1495 snaps to 1500 and returns
    // true. A step that lands exactly on the target returns false, and the next call reports the
    // end.
    if (shown <= target - kCountSnap) {
        shown = std::min(target, shown + step);
        return false;
    }
    shown = target;
    return true;
}

void deathMenu::ResetRewardCounters() {
    // Cleared together with the figures: if it stayed true, Update would count with the zeroed
    // second set.
    rewardOnce = false;
    dummyBank2 = dummyAdd2 = bankPlusAdd2 = 0;
}

// --- Activation ---------------------------------------------------------------------------------

void deathMenu::OnEnable() {
    if (!deathItems) return;  // a holder of the data only
    // Done before the fromShop return, because OnDisable withdrew the offer when the shop button
    // hid this screen.
    RewardOffer::SetCurrent(this, *this);
    // The army-chicken event ends with the round (before the record is read: a bonus launcher
    // still in hand writes the chosen weapon back).
    if (ArmyBarrelChickController* abcc = ArmyBarrelChickController::Inst()) abcc->MarkRoundEnded();
    Entries e = sm::Load();
    ShowIf(WhiteCurtain, true);
    // The first activation has already closed the round; going on would start the result sequence
    // and the wipe a second time.
    if (fromShop) return;
    const bool lowMemory = e.androidOptimiseSpec == 1;
    // When SetWin comes only after activation, a won round takes the else branch too, so its share
    // roll and save also run then.
    if (win) {
        ShowIf(WhiteCurtain, false);
    } else {
        if (!lowMemory) {
            chanceOfPopupShare = Random::Range(1, 7);
            ShareRoll(e.sharePopup, autoOpenSare, chanceOfPopupShare, blockSharePopup);
        }
        // DelayItems loads its own copy of the record, so the roll has to be stored before that
        // sequence starts.
        sm::Save(e);
    }
    if (shop) shop->SetWin();
    DeactivateStuff();
    if (PlayerPrefs::GetInt("adsFirebaseSetting") == 1) MoveBankTextAndSpritesUp();
    StartSequence(DelayItems());
    HideRoundControls();
    if (WaveSpawner* ws = RoundContext::controller()) {
        ws->DisableSpawner();
        ws->SetEnabled(false);
    }
    StartSequence(DelayChickenWipe());
    ShowShopButtons(lowMemory);
}

void deathMenu::OnDisable() {
    RewardOffer::Withdraw(this);
}

void deathMenu::DeactivateStuff() {
    Player::aliveCountE1 = 0;
    Player::aliveCountE2 = 0;
    // Stays 0 until DelayItems works out the figure from the round's coins.
    moneyTing = 0;
    if (WaveSpawner* ws = RoundContext::controller()) {
        ShowIf(ws->lvlObj, false);
        ShowIf(ws->levelTextObj, false);
        if (ws->mapLevelText) ShowIf(ws->mapLevelText->gameObject(), false);
    }
    if (Money* m = RoundContext::money()) {
        ShowIf(m->moneyOb, false);
        if (m->adderTxt) ShowIf(m->adderTxt->gameObject(), false);
    }
    if (Player* p = RoundContext::player(); p && p->X) {
        ShowIf(p->X, false);
        // The marks are switched off one by one besides their parent, so showing X again does not
        // bring old strikes back. With fewer than four children the loop ends early.
        Transform& marks = p->X->transform();
        for (int i = 0; i < 4 && i < marks.childCount(); ++i)
            ShowIf(&marks.GetChild(i)->gameObject(), false);
    }
}

void deathMenu::MoveBankTextAndSpritesUp() {
    if (!bankAndSprites) return;
    Vector2 at = PlaceOf(bankAndSprites);
    at.y = kBankGroupHeight;
    Place(bankAndSprites, at);
}

void deathMenu::HideRoundControls() {
    if (Player* p = RoundContext::player()) {
        // The weapons hide their own controls (the machine gun its heat bar; scope, slow motion and
        // double shot come with their weapons).
        p->EnableDisableWeps(false, true);
        ShowIf(p->shootButton, false);
        ShowIf(p->chiBombButton, false);
        ShowIf(p->freBombButton, false);
        ShowIf(p->caliButton, false);
        ShowIf(p->puseButtonObj, false);
    }
    // The round systems every level shares cannot link the boss's bar: in the boss level the
    // screen finds it by its tag.
    if (!bossHealthBar && isBossMode) bossHealthBar = GameObject::FindWithTag(names::tag::kBossHealth);
    ShowIf(bossHealthBar, false);
    ShowIf(keyLvlIndicator, false);
    // Stops a coin sound that could otherwise run on over the result screen.
    if (Money* m = RoundContext::money(); m && m->coinWhooshSource) m->coinWhooshSource->Stop();
}

void deathMenu::ShowShopButtons(bool lowMemory) {
    // The two buttons are alternatives picked by the low-memory flag, not by the platforms in
    // their names.
    ShowIf(shopBtnAndroidObj, !lowMemory);
    ShowIf(shopBtnIOSdObj, lowMemory);
}

Sequence deathMenu::DelayChickenWipe() {
    // Real time, so a time scale of 0 does not hold the wipe back.
    co_await WaitRealtime(1.5f);
    ChickenWipe();
}

void deathMenu::ChickenWipe() {
    // Each tag is paired with one component type; a tagged object without that component is left
    // as it is.
    for (GameObject* go : GameObject::FindGameObjectsWithTag(names::tag::kEnemy))
        if (Target* t = go->GetComponent<Target>()) t->speedStopDie();
    for (GameObject* go : GameObject::FindGameObjectsWithTag(names::tag::kEnemy2))
        if (TargetE2* t = go->GetComponent<TargetE2>()) t->speedStopDie();
    for (GameObject* go : GameObject::FindGameObjectsWithTag(names::tag::kEnemy4))
        if (TargetE4* t = go->GetComponent<TargetE4>()) t->speedStopDie();
    // Written after the removals, so the counts end at 0 whatever speedStopDie does to them.
    Player::aliveCountE1 = 0;
    Player::aliveCountE2 = 0;
    Player::aliveCountE4 = 0;
}

// --- The result sequence ------------------------------------------------------------------------

Sequence deathMenu::DelayItems() {
    // The steps fall at 0, 0.3, 0.5 and 2.0 s: the record and trains, the main panel, the outcome,
    // then the money and the result line.
    Entries e = sm::Load();
    const bool lowMemory = e.androidOptimiseSpec == 1;
    if (autoOpenSare) ShowIf(blackTransBg, true);
    if (e.Scene8Active == 1)
        if (TrainLine* trains = TrainLine::Find()) trains->SwitchOffStops();  // the trains stop for good
    // Done once per record: lookFailsafe is set whatever the check finds, so later rounds do not
    // switch Joy here again. Without a linked script the check stays pending.
    if (e.lookFailsafe == 0 && lookUpScript) {
        if (!lookUpScript->playerLookIsOk) e.Joy = 1;  // the player never showed they can aim: touch
        e.lookFailsafe = 1;
    }
    sm::Save(e);
    if (shop) shop->ClearDailyRewardHold();
    co_await Wait(0.3f);

    ShowIf(mainBgPanel, true);
    if (!lowMemory) Log::Info("deathMenu: no clip recorder yet: nothing to stop");
    co_await Wait(0.2f);

    ShowIf(bgPanel, true);
    ShowIf(deathItems, true);
    // Loaded again because other code may have saved the record during the waits, and writing the
    // old copy back would undo that.
    e = sm::Load();
    if (win) {
        if (!isBossMode && e.infinitMode != 1) e.diedInRow = 0;
        // The completion popup takes precedence over the review request, so one screen does not
        // bring both. Setting stopLevels makes the popup a single event and also stops
        // AdvanceProgress from unlocking more.
        if (e.SelectLevel == 10 && e.stopLevels == 0) {
            e.stopLevels = 1;
            ShowIf(popUp, true);
        } else if (e.reviewPopupShown == 0 && (e.timesGameOpened > 1 || e.SelectLevel > 2)) {
            Requestrev();
            e.reviewPopupShown = 1;
        }
        ChingWin();
        if (!lowMemory) ShowIf(shareButtonGrey, true);
        sm::Save(e);
        ShowIf(deadText, false);
        ShowIf(winText, true);
    } else {
        // CountLoss changes the streak inside e, so the save below is needed even when the button
        // stays hidden.
        if (CountLoss(e, isBossMode || e.infinitMode == 1)) ShowIf(skipLevelBtn, true);
        sm::Save(e);
        ShowIf(bgRed, true);
        if (!lowMemory) ShowIf(shareButton, true);
    }
    co_await Wait(1.5f);

    ShowIf(blackTransBg, false);
    ShowIf(WhiteCurtain, false);
    // The pause menu's end-of-round form (PauseGame with `end` set) keeps game time running; it
    // comes with the pause menu.
    Money* m = RoundContext::money();
    // The count-up begins at the coin counter's old bank, or at the saved bank when the scene has
    // no counter.
    const int bankOld = m ? m->moneyBankOld : sm::Load().MoneyBank;
    // These are display figures and nothing is paid here. With 1200 round coins and an old bank of
    // 3000, the add part starts at 1200, the bank part at 3000, and the target is 4200.
    addMoney = dummyAdd = static_cast<float>(Money::roundMoney);
    bankMoney = dummyBank = static_cast<float>(bankOld);
    bankPlusAdd = static_cast<float>(Money::roundMoney + bankOld);
    // times5kDrop is subtracted as an amount of coins, so barrel bonuses do not lift the reward:
    // 6000 coins with 5000 from barrels leave 1000, which pays 5000.
    hold = static_cast<float>(Money::roundMoney - (m ? m->times5kDrop : 0));
    baseAmount = static_cast<float>(RewardFor(hold));
    Say(rewardbtnAmount, RewardLabel(static_cast<int>(baseAmount)));

    // Passed by reference: a lost level or endless round reloads and saves the record through e.
    // On a win, WinStuff saves its own copy and e keeps older values, so e must not be saved after
    // this call.
    ShowResultLine(e);

    // ShowResultLine clears canOpenShare on a win, so this block runs only after a lost round.
    if (canOpenShare && !lowMemory) {
        if (autoOpenSare) {
            WindowUpDown(true);
        } else {
            ShowClip(false);
            if (clipPlayer) clipPlayer->SetTrigger("playFallTrig");
        }
    }
    // Has to follow ShowResultLine, because it overrides that method's layout: the score lines are
    // hidden and the tick or cross moves beside the boss label.
    if (isBossMode) {
        if (targetObjTxt) {
            targetObjTxt->text = "Boss Defeated:";
            targetObjTxt->fontSize = kBossLabelSize;
            Place(targetObjTxt->gameObject(), kBossLabelPlace);
        }
        Place(tickTarget, kBossTickPlace);
        Place(xTarget, kBossCrossPlace);
        ShowIf(scoreTextObj, false);
        ShowIf(bestScoreTextObj, false);
        ShowIf(newScore, false);
        if (targetObjTxt) ShowIf(targetObjTxt->gameObject(), true);
    }
    // The same flag CountLoss tests, so one setting withdraws both the reward button and the
    // skip-level button.
    if (e.stopAdViaRC == 0) {
        ShowIf(WatchAdButton, true);
        StartSequence(ShowAura());
    }
    moneyTing = 2 * addMoney;
    Say(addWatchText, "+ " + TextFormat::Thousands(static_cast<long long>(moneyTing)));
    if (shop) shop->CheckUpgradesAurasDM();
    // Set last, so Update starts counting only when all the figures are filled in.
    counting_ = true;
}

void deathMenu::ShowResultLine(Entries& e) {
    WaveSpawner* ws = RoundContext::controller();
    const int level = ws ? ws->level : 0;
    // The first matching outcome decides: a win, a lost boss round, then a lost endless or level
    // round. Only the last reloads e and saves it at the end.
    if (win) {
        canOpenShare = false;
        // A win shows the wave number against itself, such as 8/8, without looking at targets.
        Say(scoreText, "Wave: " + std::to_string(level) + "/" + std::to_string(level));
        ShowIf(bigAdd, true);
        if (Money* m = RoundContext::money()) Say(bigAddText, "+$" + TextFormat::Thousands(m->roundAddMoney));
        ShowIf(tickTarget, true);
        // Replay may have recorded the win during the waits; a second WinStuff would count a boss
        // kill twice.
        if (!progressDone_) WinStuff();
        return;
    }
    if (isBossMode) {
        ShowIf(xTarget, true);
        return;
    }
    e = sm::Load();
    if (e.infinitMode == 1) {
        isWave = false;
        const int chickens = WaveSpawner::chickens;
        // newScoreBool is only raised here, so a value set beforehand still shows the new-score
        // mark. The stored best reaches the disk with the save at the end.
        if (StoreBest(e, e.lvlnum, chickens)) newScoreBool = true;
        if (newScoreBool) {
            PlaceAtMarker(newScore, newScoreMarker);
            ShowIf(newScore, true);
        }
        Place(scoreTextObj, kEndlessScorePlace);
        ShowIf(bestScoreTextObj, true);
        ShowIf(keyLvlDeadIndicator, true);
        const std::string keys = std::to_string(KeysOf(e, e.SelectLevel)) + "/3";
        Say(keyLvlDeadText, keys);
        // Two keys read "2/3" and show no tick; three read "3/3" and bring the tick to its marker
        // at reduced size.
        if (keys.find("3/3") != std::string::npos && tickTarget) {
            PlaceAtMarker(tickTarget, tickMarker);
            tickTarget->transform().SetLocalScale(Vector3(kKeyTickScale, kKeyTickScale, kKeyTickScale));
            ShowIf(tickTarget, true);
        }
        Say(scoreText, "Chickens: " + std::to_string(chickens));
        // Read after StoreBest, so a new record is already the best shown.
        if (InRange(e.lvlnum, 0, 9)) Say(bestScoreText, "Best: " + std::to_string(BestOf(e, e.lvlnum)));
    } else {
        isWave = true;
        PlaceAtMarker(xTarget, xMarker);
        ShowIf(xTarget, true);
        // Shows one less than the current level: losing at level 5 with a target of 8 reads "Wave:
        // 4/8".
        Say(scoreText, "Wave: " + std::to_string(level - 1) + "/" + std::to_string(TargetFor(e.lvlnum)));
    }
    sm::Save(e);
}

Sequence deathMenu::ShowAura() {
    co_await WaitRealtime(0.4f);
    ShowIf(WatchAdCoinsAura, true);
}

// --- Progress -----------------------------------------------------------------------------------

void deathMenu::WinStuff() {
    // Raised by whichever caller comes first, ShowResultLine or Replay, so the other skips the
    // call.
    progressDone_ = true;
    Entries e = sm::Load();
    if (AdvanceProgress(e, isBossMode)) ShowIf(newLevelText, true);
    sm::Save(e);
}

// --- The count-up -------------------------------------------------------------------------------

void deathMenu::Update() {
    if (!counting_) return;
    // References, so CountStep below writes into whichever set is in use. Since counting_ stays
    // true after the end, a reward taken later starts a new count with no restart.
    float& bank = rewardOnce ? dummyBank2 : dummyBank;
    float& add = rewardOnce ? dummyAdd2 : dummyAdd;
    const float target = rewardOnce ? bankPlusAdd2 : bankPlusAdd;
    // The text is written before the step, so the first frame shows the starting figures. Once the
    // bank has reached its target, the add label is blanked.
    Say(totalText, TextFormat::Thousands(static_cast<long long>(bank)));
    Say(addText, "+  " + TextFormat::Thousands(static_cast<long long>(add)));
    if (CountStep(bank, add, target, Time::unscaledDeltaTime())) Say(addText, " ");
}

// --- Rewards ------------------------------------------------------------------------------------

void deathMenu::AddDouble(bool once) {
    if (once || rewardOnce) return;
    Money* m = RoundContext::money();
    // Leaves before rewardOnce is set, so a call that cannot pay does not use the reward up.
    if (!m) {
        Log::Warning("deathMenu: no coin counter to pay the reward into");
        return;
    }
    rewardOnce = true;
    // The old bank has to be taken before the payment, as it is where the new count starts. With
    // 4200 in the bank and 5000 paid, the display runs from 4200 to 9200.
    m->OldMoneyBank();
    dummyBank2 = static_cast<float>(m->moneyBankOld);
    const int paid = static_cast<int>(baseAmount);
    m->AddMoneyPurchase(paid);
    dummyAdd2 = static_cast<float>(paid);
    bankPlusAdd2 = dummyAdd2 + dummyBank2;
    if (shop) shop->CheckUpgradesAurasDM();
}

void deathMenu::RewardUnavailable(int kind) {
    if (kind != kCoinRewardKind && kind != kSkipLevelKind) return;
    ShowIf(noVideoText, true);
    // The earlier timer is stopped first, so a second failure within the two seconds gets its full
    // time instead of being hidden by the first one's end.
    StopSequence(noVideo_);
    noVideo_ = StartSequence(HideNoVideo());
}

Sequence deathMenu::HideNoVideo() {
    co_await WaitRealtime(kNoVideoSeconds);
    ShowIf(noVideoText, false);
}

// --- Sharing ------------------------------------------------------------------------------------

void deathMenu::WindowUpDown(bool up) {
    if (up) {
        // The mark is set even when no sound source is found, so the applause is tried once per
        // screen however often the window is raised.
        if (!clapSoundPlayed) {
            if (WaveSpawner* ws = RoundContext::controller(); ws && ws->source1)
                ws->source1->PlayOneShot(ws->applause_LesShout);
            clapSoundPlayed = true;
        }
        ShowIf(shareWindow, true);
        if (shareAnim) shareAnim->SetTrigger("shareUpTrig");
        return;
    }
    // The clip popup and its buttons are hidden along with the window, so the next raise starts
    // without them.
    ShowIf(clipPlayerPopupObj, false);
    ShowIf(exportButton, false);
    ShowIf(readyToShareIcon, false);
    if (shareAnim) shareAnim->SetTrigger("shareDownTrig");
    ShowIf(shareWindow, false);
}

void deathMenu::ShowClip(bool isPopup) {
    Log::Info("deathMenu: no clip recorder yet: no clip to play");
    if (!isPopup || !clipPlayerPopupObjRect || !dummyClipPlayerPopupObjRect) return;
    // Only the size is copied, from the clip popup to its dummy; the position stays. Both objects
    // need a RectTransform or nothing changes.
    RectTransform* from = clipPlayerPopupObjRect->GetComponent<RectTransform>();
    RectTransform* to = dummyClipPlayerPopupObjRect->GetComponent<RectTransform>();
    if (from && to) to->sizeDelta = from->sizeDelta;
}

void deathMenu::TurnShareButonToIdle() {
    if (shareBtnAnim) shareBtnAnim->SetTrigger("shareBtnIdleTrig");
}

// --- Sounds -------------------------------------------------------------------------------------

void deathMenu::cameraSnapSound() {
    if (sourceChing) sourceChing->PlayOneShot(cameraSnap);
}

void deathMenu::ChingWin() {
    if (sourceChing) sourceChing->PlayOneShot(chingClip);
}

void deathMenu::DelayChing2() {
    // Plays at once in spite of the name; DelayChing is the one that waits.
    ChingWin();
}

void deathMenu::DelayChing() {
    StartSequence(DelayChingSeq());
}

Sequence deathMenu::DelayChingSeq() {
    co_await WaitRealtime(0.5f);
    ChingWin();
}

void deathMenu::getAdCoinsFromSupportDevMenu() {
    DelayChing2();
    DelayChing();
}

// --- Services still to come -------------------------------------------------------------------

void deathMenu::Requestrev() {
    Log::Info("deathMenu: the store's review prompt is not available yet");
}

void deathMenu::ShopBtnFromDeathMenu() {
    if (!shop) {
        Log::Warning("deathMenu: no shop in this scene");
        return;
    }
    // The results record the round's progress; leaving before they show would lose it.
    if (!counting_ || leaving_) return;
    shop->ReturnToFirstPage();
    shop->BackButton();
    shop->Open();
    // Deactivation runs OnDisable, which withdraws the reward offer until the screen is shown
    // again.
    gameObject()->SetActive(false);
    shop->RegisterBackButton(true);
}

void deathMenu::CloseCompletionPopup() {
    ShowIf(popUp, false);
}

// --- Continue -----------------------------------------------------------------------------------

void deathMenu::SaveLeaving(bool won, bool bossRound) {
    // Works on a fresh copy and saves it, so a caller must have saved its own changes first.
    Entries e = sm::Load();
    if (won) e.RecentlySelectLevel = 0;
    if (bossRound)
        if (RenderSettings* sky = RenderSettings::Active()) e.saveSkyRot = sky->skyRotation;
    sm::Save(e);
}

void deathMenu::Replay() {
    // leaving_ is not cleared again, so further presses do nothing, and the shop button is refused
    // as well.
    if (leaving_) return;
    leaving_ = true;
    ShowIf(newScore, false);
    ShowIf(tickTarget, false);
    // These counters are static and would otherwise carry this round's values into the next one.
    Money::roundMoney = 0;
    Player::coinGoing = 0;
    ShowIf(TransOutCurtain, true);
    // Continue may be pressed as soon as the results show, before the sequence has recorded the
    // win: record it now, or the level just won would stay locked.
    if (win && !progressDone_) WinStuff();
    SaveLeaving(win, sm::Load().BossMode == 1);
    StartSequence(DelayReplay());
}

Sequence deathMenu::DelayReplay() {
    co_await WaitRealtime(0.3f);
    Player::aliveCountE1 = 0;
    Player::aliveCountE2 = 0;
    // Recorded a second time after the wait, so a win flag or sky rotation that changed in the
    // meantime is kept.
    SaveLeaving(win, isBossMode);
    // Game time may be slowed or frozen at this point, and the next scene should not begin that
    // way.
    Time::SetTimeScale(1);
    Engine* engine = Engine::Current();
    if (!engine) co_return;
    Log::Info("deathMenu: continuing to " + nextScene);
    engine->RequestSceneLoad(nextScene);
    // Gives the engine a frame to carry out the request; on success this object goes with its
    // scene and the fallback below does not run.
    co_await NextFrame();
    // Still here: the scene could not be loaded (the engine has said why). The game goes on with
    // this level played again rather than stopping on the closed curtain.
    if (engine->sceneName().empty()) co_return;
    Log::Warning("deathMenu: " + nextScene + " could not be loaded; playing " + engine->sceneName() +
                 " again");
    engine->RequestSceneLoad(engine->sceneName());
}

}  // namespace pb
