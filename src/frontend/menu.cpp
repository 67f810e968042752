/*
 * Runs a level's start menu from scene load to the start of the round. Awake brings the saved
 * record up to date and lays out the menu, Start puts the scene into its waiting state behind a
 * curtain, and Play hands over to the round and hides the menu. The methods share the saved
 * Entries record, but each loads its own copy and saves it whole, so a copy read before another
 * method's save would undo that save. Two timed steps, the curtain's end and the start sequence,
 * run from timers or at once when the menu is about to hide, with flags stopping a second run. The
 * endless switch only sets targets, and Update slides the knob and key panel towards them.
 */
#include "frontend/menu.h"

#include <array>

#include "boss/ArmyBarrelChickController.h"
#include "boss/BossEnvironmentController.h"
#include "boss/EnemyBossController.h"
#include "frontend/PauseScript.h"
#include "frontend/ShowIf.h"
#include "frontend/deathMenu.h"
#include "persist/UpgradeMinimums.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/AssetRef.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "round/ArenaMachinery.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/TrainLine.h"
#include "round/UpgradeShop.h"
#include "round/WaveSpawner.h"
#include "round/Weapon.h"
#include "weapons/AimMode.h"
#include "weapons/Gun.h"
#include "weapons/OverheatBar.h"

namespace pb {

namespace {

// Both the size of the key table in KeysOfLevel and the highest level number accepted there and in
// ShowKeyTexts.
constexpr int kLevels = 10;
constexpr float kMenuDrop = 1000.0f;  ///< how far the full menu moves down behind the simple one
constexpr float kKeyPanelY = -67.0f;  ///< the key panel's height (moveKeyAmount)
constexpr int kLowMemoryMB = 4500;    ///< below this the device counts as a low-memory one
constexpr char kBackdropTemplate[] = "TutorialBackdrop";

/// The key panel's fourth child: what shows while the panel is slid out.
GameObject* KeyPanelContent(RectTransform* panel) {
    // GetChild(3) needs at least four children, so a shorter panel gives null just as a missing
    // one does.
    if (!panel || panel->transform().childCount() < 4) return nullptr;
    return &panel->transform().GetChild(3)->gameObject();
}

// The shift is relative, so a second call with the same element moves it again. Callers must run
// once per layout.
void ShiftX(RectTransform* rt, float dx) {
    if (rt) rt->anchoredPosition.x += dx;
}

void SetInteractable(Button* b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

// Registers the members under string names that are separate from the C++ identifiers. Renaming a
// member here does not rename its string, and changing a string changes the name it is registered
// under.
void menu::Fields(Reflect<menu>& r) {
    r.Field("ws", &menu::ws)
        .Field("pl", &menu::pl)
        .Field("gun", &menu::gun)
        .Field("mon", &menu::mon)
        .Field("ps", &menu::ps)
        .Field("lufObj", &menu::lufObj)
        .Field("shop", &menu::shop)
        .Field("simpleMenuObj", &menu::simpleMenuObj)
        .Field("normalMenu", &menu::normalMenu)
        .Field("blackCurtain", &menu::blackCurtain)
        .Field("infinitBtnObj", &menu::infinitBtnObj)
        .Field("modeSwitch", &menu::modeSwitch)
        .Field("switchKnob", &menu::switchKnob)
        .Field("keyPanel", &menu::keyPanel)
        .Field("infinitIndicator", &menu::infinitIndicator)
        .Field("trophyButton", &menu::trophyButton)
        .Field("leaderboardCover", &menu::leaderboardCover)
        .Field("keyTotal", &menu::keyTotal)
        .Field("instructionKeyTotal", &menu::instructionKeyTotal)
        .Field("keyLevelAvailable", &menu::keyLevelAvailable)
        .Field("developerButtons", &menu::developerButtons)
        .Field("TutBlackImg", &menu::TutBlackImg)
        .Field("moneyDisplay", &menu::moneyDisplay)
        .Field("invSphObj", &menu::invSphObj)
        .Field("caliMenuSnap", &menu::caliMenuSnap)
        .Field("settingsButton", &menu::settingsButton)
        .Field("dailyButton", &menu::dailyButton)
        .Field("keyTotalGroup", &menu::keyTotalGroup)
        .Field("levelSelectPanel", &menu::levelSelectPanel)
        .Field("strikeDisplay", &menu::strikeDisplay)
        .Field("pauseGroup", &menu::pauseGroup)
        .Field("switchMover", &menu::switchMover)
        .Field("switchMoverKey", &menu::switchMoverKey)
        .Field("moving", &menu::moving)
        .Field("movingKey", &menu::movingKey)
        .Field("movementSpeed", &menu::movementSpeed)
        .Field("simpleMenu", &menu::simpleMenu)
        .Field("caliOrigin", &menu::caliOrigin)
        .Field("isScreenSafeArea", &menu::isScreenSafeArea)
        .Field("spamPressUnlock", &menu::spamPressUnlock)
        .Field("thisIsLvlNumber", &menu::thisIsLvlNumber)
        .Field("EMLeaderboardName", &menu::EMLeaderboardName)
        .Field("RightLvlArrowDummyIndicator", &menu::RightLvlArrowDummyIndicator)
        .Field("SelectLvlDummyIndicator", &menu::SelectLvlDummyIndicator)
        .Field("caliBtnObj", &menu::caliBtnObj)
        .Method("Play", &menu::Play)
        .Method("CheckAndChangeMode", &menu::CheckAndChangeMode)
        .Method("LoadSceneStart", &menu::LoadSceneStart)
        .Method("InfinityModeOnOff", &menu::InfinityModeOnOff)
        .Method("DummyRightArrow", &menu::DummyRightArrow)
        .Method("moveKeyAmount", &menu::moveKeyAmount)
        .Method("RepeateStartIfShop", &menu::RepeateStartIfShop)
        .Method("ShopBtnFromMenu", &menu::ShopBtnFromMenu)
        .Method("CheckMinUpgradeLvls", &menu::CheckMinUpgradeLvls)
        .Method("ShowLeaderboard", &menu::ShowLeaderboard)
        .Method("DismissScreenTutorial", &menu::DismissScreenTutorial)
        .Method("Secretlvl3UnlockBtn", &menu::Secretlvl3UnlockBtn)
        .Method("DebugAddKey", &menu::DebugAddKey)
        .Method("DebugDeleteAllPrefs", &menu::DebugDeleteAllPrefs)
        .Method("DebugAddLvl", &menu::DebugAddLvl)
        .Method("DebugMoney", &menu::DebugMoney)
        .Method("InvSphOnOff", &menu::InvSphOnOff)
        .Method("clipFarShort", &menu::clipFarShort)
        .Method("testRestartBtn", &menu::testRestartBtn)
        .Method("TestBtnToMakeLandscape", &menu::TestBtnToMakeLandscape)
        .Method("TestBtnToMakePort", &menu::TestBtnToMakePort);
}

// Picks the field through a table of member pointers, so the order of the table is the order of
// the levels. Level 3 reads index 2, which is KeyLevel3; 0 and 11 are outside 1 to 10 and give 0
// instead of reading past the table.
int menu::KeysOfLevel(const Entries& e, int selectLevel) {
    static constexpr std::array<int Entries::*, kLevels> kKeys = {
        &Entries::KeyLevel1, &Entries::KeyLevel2, &Entries::KeyLevel3, &Entries::KeyLevel4,
        &Entries::KeyLevel5, &Entries::KeyLevel6, &Entries::KeyLevel7, &Entries::KeyLevel8,
        &Entries::KeyLevel9, &Entries::KeyLevel10};
    if (selectLevel < 1 || selectLevel > kLevels) return 0;
    return e.*kKeys[static_cast<std::size_t>(selectLevel - 1)];
}

bool menu::DeveloperButtonsAllowed() {
    return BuildSettings::GetBool("developerButtons", false);
}

// --- Set-up ----------------------------------------------------------------------------------------

void menu::Awake() {
    // Loads and saves the record on its own, so it has to finish before the copy below is read.
    // Otherwise the save at the end of Awake would write the old upgrade levels back.
    CheckMinUpgradeLvls();
    if (developerButtons && !DeveloperButtonsAllowed()) {
        // A player's build has no developer buttons at all.
        if (Engine* engine = Engine::Current()) engine->Destroy(developerButtons.get());
        developerButtons.reset();
    }
    // The layout shifts the calibrate button and the camera step below uses the player, so both
    // must be linked before them.
    LinkScene();
    LayOut();
    Window::SetTargetFrameRate(60);
    // The game services (leaderboards) would start here; they are not built.

    Entries e = sm::Load();
    // The count goes up before the test, so the device checks run only when the saved count was 0.
    ++e.timesAppReset;
    if (e.timesAppReset == 1) FirstStartChecks(e);
    // update3 stays 0 until RunStartSequence raises it to 4, so a scene loaded before that has
    // happened shows the simple menu again.
    if (e.update3 == 0) {
        // A desktop without a real motion sensor starts in touch (drag) aiming; gyroscope aiming
        // stays available in the options through the virtual gyroscope.
        if (!Device::supportsGyroscope()) {
            // With screenTut at 1 and Joy at 1, CheckAndChangeMode does not show the screen
            // tutorial and OnEnable does not show the calibrate button.
            e.screenTut = 1;
            e.Joy = 1;
            e.checkNoGyro = 1;
        }
        ShowIf(simpleMenuObj.get(), true);
        simpleMenu = true;
        // Moved down and switched off: on a tall screen 1000 units down is still in sight.
        if (RectTransform* normal = normalMenu.get()) {
            normal->anchoredPosition.y -= kMenuDrop;
            normal->gameObject()->SetActive(false);
        }
    }
    // One save covers the start count, the device checks and the touch aiming choice, which have
    // only changed the local copy so far.
    sm::Save(e);

    // Runs after LayOut so that the remembered origin already contains the safe area shift. The
    // button then sits at the menu's snap position until CheckAndChangeMode puts it back at the
    // origin.
    if (RectTransform* cali = caliBtnObj ? caliBtnObj->GetComponent<RectTransform>() : nullptr) {
        caliOrigin = cali->anchoredPosition;
        if (caliMenuSnap) cali->anchoredPosition = caliMenuSnap->anchoredPosition;
    }
    // Moves the player's parent, not the player, so the player keeps its offset inside the rig. A
    // player without a parent stays where it is.
    if (e.Scene9Active == 1 && pl) {
        if (GameObject* target = GameObject::FindWithTag("camtarget")) {
            if (Transform* rig = pl->transform().parent()) rig->SetPosition(target->transform().position());
        } else {
            Log::Info("start menu: level scene 9 has no object tagged \"camtarget\"; the camera stays");
        }
    }
    // The pause menu hides its motion options on machines without a gyroscope when it is built.
}

// Only fills in the caller's copy of the record; Awake saves it.
void menu::FirstStartChecks(Entries& e) {
    const int level = Device::operatingSystemLevel();
    // At most one of the two flags is set: level 26 gives lessA8 = 1 and lessA9 = 0, level 28
    // gives the reverse, and 21 or 29 leaves both at 0.
    e.lessA8 = level >= 22 && level <= 27 ? 1 : 0;
    e.lessA9 = level == 28 ? 1 : 0;
    const int memory = Device::systemMemorySizeMB();
    // A reading of 0 or less is treated as unknown and not as low memory. So 4096 MB gives 1,
    // while 4500 MB and 0 both give 0.
    e.androidOptimiseSpec = memory > 0 && memory < kLowMemoryMB ? 1 : 0;
    e.sdkLevel = level;
}

// The shifts here add to the positions set in the scene, so running this twice on the same objects
// would move everything twice as far.
void menu::LayOut() {
    const Rect safe = Screen::safeArea();
    // Compares only sizes, cut to whole units. A 1080 x 2400 screen with a 1080 x 2300 safe area
    // gives true. PlaceMoneyDisplay uses the result again when the round starts.
    isScreenSafeArea =
        static_cast<int>(safe.width) != Screen::width() || static_cast<int>(safe.height) != Screen::height();
    if (isScreenSafeArea) {
        if (caliBtnObj) ShiftX(caliBtnObj->GetComponent<RectTransform>(), 30);
        ShiftX(caliMenuSnap.get(), -44);
        ShiftX(settingsButton.get(), 30);
        ShiftX(dailyButton.get(), 30);
        ShiftX(keyTotalGroup.get(), -20);
        if (RectTransform* panel = levelSelectPanel.get()) {
            panel->transform().SetLocalScale(Vector3(0.9f, 0.9f, 1));
            ShiftX(panel, 6);
        }
    }
    // These two move on every screen, with or without a reduced safe area.
    ShiftX(strikeDisplay.get(), -24);
    ShiftX(pauseGroup.get(), -24);
}

// Brings back the calibrate button that ShopBtnFromMenu switches off. It only ever switches the
// button on; with Joy other than 0 the button keeps the state it has.
void menu::OnEnable() {
    if (caliBtnObj && sm::Load().Joy == 0) caliBtnObj->SetActive(true);
}

// Fills only references that are still empty, so those already set win and repeated calls are
// harmless. That is why later steps call it again: an object not found in Awake gets another
// chance. The order matters, since the gun is looked up through the player and the money display
// through the money object.
void menu::LinkScene() {
    if (!ws) ws = RoundContext::controller();
    if (!pl) pl = RoundContext::player();
    if (!gun && pl) gun = pl->GetComponentInChildren<Gun>(true);
    if (!mon) mon = RoundContext::money();
    if (!ps) ps = SceneSearch::First<PauseScript>();
    if (!caliBtnObj)
        if (AimMode* aim = SceneSearch::First<AimMode>()) caliBtnObj = aim->calibrateButton;
    if (!moneyDisplay && mon)
        if (Transform* counter = mon->transform().Find("Safe/Counter"))
            moneyDisplay = counter->gameObject().GetComponent<RectTransform>();
}

// --- Scene start -----------------------------------------------------------------------------------

void menu::Start() {
    // Searches again for what was still absent during Awake, before LoadSceneStart uses the player
    // and the pause script.
    LinkScene();
    LoadSceneStart();
    if (PauseScript* pause = ps.get()) pause->TouchSetOnStart();
    // Set after LoadSceneStart, which ends by pausing the game, so the scale is 1 here whatever
    // the calls above left.
    Time::SetTimeScale(1);
    EMLeaderboardName = "Lvl " + std::to_string(thisIsLvlNumber) + " High Score";
    // Read after LoadSceneStart, because DummyRightArrow may save the record in there and an
    // earlier copy would overwrite its mark.
    Entries e = sm::Load();
    e.bonusGL = 0;
    sm::Save(e);
    StartSequence(AfterRealtime(kStartSequenceSeconds, &menu::RunStartSequence));
    if (TrainLine* trains = TrainLine::Find()) trains->SetMenuMode(true);  // empty doors behind the menu
}

void menu::LoadSceneStart() {
    // Sound and music follow the saved settings once the options exist.
    DummyRightArrow();
    // Taken after DummyRightArrow, which may have saved, and only read from here on, so this
    // method has nothing to write back.
    const Entries e = sm::Load();
    if (e.BossMode == 1) {
        ShowIf(infinitBtnObj.get(), false);
        // InfinityModeOnOff also checks this state, so the switch refuses a press that reaches it
        // by another route than the button.
        SetInteractable(modeSwitch.get(), false);
        SetInteractable(trophyButton.get(), false);
    }
    if (blackCurtain) {
        blackCurtain->SetActive(true);
        // Cleared so that EndCurtain does its work again for the curtain just raised.
        curtainDone_ = false;
        StartSequence(AfterRealtime(kCurtainSeconds, &menu::EndCurtain));
    }
    PlaceEndlessSwitch(e.infinitMode != 0);
    ShowKeyTexts(e);
    AudioListener::pause = false;
    // The end screen's static reward counters start again with every scene.
    deathMenu::ResetRewardCounters();
    if (pl) pl->SetWeapon();
    if (PauseScript* pause = ps.get()) pause->PauseGame();
}

// Puts the switch straight into its end state without sliding. Both direction flags get the same
// value and both moving flags are cleared, so Update leaves the knob and the panel alone until the
// next press.
void menu::PlaceEndlessSwitch(bool on) {
    ShowIf(infinitIndicator.get(), on);
    ShowIf(leaderboardCover.get(), !on);
    if (RectTransform* knob = switchKnob.get())
        knob->anchoredPosition = Vector2(kKnobX, on ? kKnobOnY : kKnobOffY);
    if (RectTransform* panel = keyPanel.get()) panel->anchoredPosition.x = on ? kKeyPanelOnX : kKeyPanelOffX;
    ShowIf(KeyPanelContent(keyPanel.get()), on);
    switchMover = switchMoverKey = on;
    moving = movingKey = false;
    if (on) SetInteractable(trophyButton.get(), true);
}

// Shows the key counts from the record it is given; it does not load one, so later changes to the
// saved keys appear only when it is called again.
void menu::ShowKeyTexts(const Entries& e) {
    const std::string total = std::to_string(e.TotalKeys);
    if (Text* t = keyTotal.get()) t->SetText(total);
    if (Text* t = instructionKeyTotal.get()) t->SetText(total);
    // A level started straight from the command line may come before the map has chosen it:
    // then the scene's own level index names it.
    int level = e.SelectLevel;
    // For example, SelectLevel 0 with lvlnum 2 gives level 3. If KeyLevel3 is 2, the text reads
    // "2/3". Should lvlnum + 1 be out of range as well, KeysOfLevel returns 0 and the text is
    // "0/3".
    if (level < 1 || level > kLevels) level = e.lvlnum + 1;
    if (Text* t = keyLevelAvailable.get()) t->SetText(std::to_string(KeysOfLevel(e, level)) + "/3");
}

// Waits in real time, so the delay passes even while the time scale is 0, and then calls the given
// member function on this menu.
Sequence menu::AfterRealtime(float seconds, void (menu::*step)()) {
    co_await WaitRealtime(seconds);
    (this->*step)();
}

void menu::EndCurtain() {
    // Reached from the timer, from the round's start and from the shop button. Without the flag, a
    // timer firing after the round has begun would set the Player counters back to 0 in the middle
    // of it.
    if (curtainDone_) return;
    curtainDone_ = true;
    ShowIf(blackCurtain.get(), false);
    Player::aliveCountE1 = 0;
    Player::aliveCountE2 = 0;
    Player::coinGoing = 0;
}

void menu::RunStartSequence() {
    // The timer and the methods that hide the menu can both get here; the first one does the work.
    if (startSequenceDone_) return;
    startSequenceDone_ = true;
    // The score goes to the leaderboards here once the game services exist.
    Entries e = sm::Load();
    // Values 0 to 3 become 4 and are saved. A negative value or one of 4 and above is left alone,
    // and the record is not written.
    if (e.update3 >= 0 && e.update3 < 4) {
        // Older versions' 1..3 get the interface click once interface sounds exist.
        e.update3 = 4;
        sm::Save(e);
    }
}

// Depends on BossSeen: 1 shows the right arrow's indicator, 2 hides it and may show the level
// select indicator, and other values change nothing.
void menu::DummyRightArrow() {
    Entries e = sm::Load();
    if (e.BossSeen == 2) {
        if (RightLvlArrowDummyIndicator) RightLvlArrowDummyIndicator->SetActive(false);
        // The mark is saved along with showing the indicator, so it appears in one scene start and
        // not in the following ones.
        if (e.dummyLvlSelect == 0) {
            if (SelectLvlDummyIndicator) SelectLvlDummyIndicator->SetActive(true);
            e.dummyLvlSelect = 1;
            sm::Save(e);
        }
    } else if (e.BossSeen == 1) {
        if (RightLvlArrowDummyIndicator) RightLvlArrowDummyIndicator->SetActive(true);
    }
}

// --- Play ------------------------------------------------------------------------------------------

void menu::Play() {
    LinkScene();
    // Resume first: the round's start may freeze the game again for the screen tutorial.
    if (PauseScript* pause = ps.get()) pause->UnPauseGame();
    // Must come before the menu is switched off, because it completes the timed steps that hiding
    // would stop.
    CheckAndChangeMode();
    gameObject()->SetActive(false);
}

// Hands the scene from the menu to the round: pending steps first, then weapon and bullets, the
// start event, the mode, and last the tutorial and the displays. A reference that is absent skips
// its own step and lets the rest go on.
void menu::CheckAndChangeMode() {
    LinkScene();
    if (!ws) Log::Error("start menu: no round controller in the scene; the round cannot start");
    // What the scene start still had pending happens now: the menu hides with the round.
    RunStartSequence();
    EndCurtain();
    if (PauseScript* pause = ps.get()) pause->TouchSetOnStart();
    if (RectTransform* cali = caliBtnObj ? caliBtnObj->GetComponent<RectTransform>() : nullptr)
        cali->anchoredPosition = caliOrigin;

    // Read only after RunStartSequence, which may have saved update3 = 4. A copy from before that,
    // saved below, would bring the old value back.
    Entries e = sm::Load();
    // Awake has already raised the levels, so this finds work only if the record fell below the
    // minimums since. The result is kept because the gun has to recompute its fire rate at the
    // end.
    const bool raised = UpgradeMinimums::Raise(e);
    if (raised) sm::Save(e);
    // The weapon in hand: the saved choice when it is built, otherwise the machine gun.
    int weapon = e.WeaponActive;
    Weapon* chosen = pl ? pl->WeaponOfNumber(weapon) : nullptr;
    // Both fallbacks change only the local number. A saved 7 gets the warning and a saved 2
    // without a weapon object gets the info line; each plays as 0, while WeaponActive in the
    // record keeps its value.
    if (weapon < 0 || weapon > 3) {
        Log::Warning("start menu: weapon " + std::to_string(weapon) +
                     " is unknown; the machine gun is equipped");
        weapon = 0;
    } else if (weapon != 0 && !chosen) {
        Log::Info("start menu: weapon " + std::to_string(weapon) +
                  " is not built yet; the machine gun is equipped");
        weapon = 0;
    }
    // Also replaces whatever the lookup returned for a number that was reset to 0. It can still be
    // null when no gun was found, hence the check in the pool call below.
    if (weapon == 0) chosen = gun.get();
    if (pl) {
        pl->gunType = weapon;
        pl->EnableDisableWeps(true, true);
    }
    if (ObjectPooler* pool = RoundContext::pool()) pool->WeaponBullets(chosen && chosen->Upgraded(), weapon);
    // The round controller starts its cycle; with the fire tutorial the gun listens for its hold.
    if (RoundEvents* events = RoundContext::events())
        events->playStarted.Raise(weapon == 0 && e.HighFireRateTut == 0 && e.infinitMode == 0);
    // The grenade launcher's full mode, or for the other weapons outside the boss level the
    // army-chicken event with its part display.
    if (ArmyBarrelChickController* abcc = ArmyBarrelChickController::Inst()) {
        // Weapon 3 takes this branch in a boss level too; with another weapon a boss level makes
        // neither call.
        if (weapon == 3)
            abcc->StartGLBonusOrFull(false);
        else if (e.BossMode != 1 && !(ws && ws->bossMode))
            abcc->StartGLBonusOrFull(true);
    }
    if (e.infinitMode != 0) {
        if (ws) ws->ChangeThingsToInfinitMode();
    } else if (ws) {
        ArenaMachinery::LightFirstSide(*ws);  // level scene 6: the first wave's side lamp
    }
    if (ws) ws->CheckLvlTextType();
    // Either the saved mode or the round controller can mark the level as a boss level. The
    // in-game coins start only when neither does.
    const bool boss = e.BossMode == 1 || (ws && ws->bossMode);
    if (boss)
        StartBossRound();
    else if (mon)
        mon->StartIngameCoinsThings();
    // Tested on the copy read above. The tutorial freezes only the time scale, so the remaining
    // steps of this method still run in the same call.
    if (e.screenTut == 0 && e.Joy == 0) {
        ShowScreenTutorial();
        // The round's listeners may have written the record since it was read (the map puts its
        // own level back): only the tutorial's mark is written over it.
        Entries now = sm::Load();
        now.screenTut = 1;
        sm::Save(now);
    }
    if (e.lookFailsafe == 0 && lufObj) lufObj->SetActive(true);
    if (TrainLine* trains = TrainLine::Find()) trains->SetMenuMode(false);
    // Needed only after a raise, since the upgrade levels in the record are otherwise the same as
    // before this call.
    if (raised && gun) gun->UpdateFireRate();
    PlaceMoneyDisplay();
}

// Without a boss object the arena is not started either, as the method returns before that step.
// The animator and the controller are each optional.
void menu::StartBossRound() {
    GameObject* boss = GameObject::FindWithTag("Boss");
    if (!boss) {
        Log::Info("start menu: the boss level has no object tagged \"Boss\"; the round starts without it");
        return;
    }
    if (Animator* anim = boss->GetComponent<Animator>()) anim->SetTrigger("End_Start_Idle");
    if (EnemyBossController* controller = boss->GetComponent<EnemyBossController>()) controller->SetStart();
    // Then the arena: the storm starts and the sun's dusk light comes up.
    if (auto* arena = SceneSearch::First<BossEnvironmentController>()) {
        arena->BossEnviroManualStart();
        if (Animator* sun = arena->dLight.get()) sun->SetTrigger(BossEnvironmentController::kStartSunTrigger);
    }
}

void menu::ShowScreenTutorial() {
    // A backdrop already set is reused as it is. Only one created here from the template gets the
    // tap listener, so repeated calls do not add a second.
    if (!TutBlackImg) {
        std::string error;
        const std::shared_ptr<const Template> tpl = Assets::Get<Template>(kBackdropTemplate, &error);
        if (!tpl) {
            // Without a backdrop to dismiss, a freeze would leave the player stuck.
            Log::Error("start menu: no screen tutorial backdrop (" + error + "); the round starts at once");
            return;
        }
        TutBlackImg = SceneLoader::Instantiate(*tpl);
        if (!TutBlackImg) return;
        if (Button* tap = TutBlackImg->GetComponentInChildren<Button>()) {
            // The listener holds a Ref and checks it at each tap instead of keeping a bare
            // pointer, because the backdrop can outlast the menu that created it.
            Ref<menu> self(this);
            tap->AddListener([self] {
                if (menu* m = self.get()) m->DismissScreenTutorial();
            });
        }
    }
    // The freeze comes after every early return, so time stops only when there is a backdrop to
    // show. DismissScreenTutorial undoes each of these changes.
    Time::SetTimeScale(0);
    if (pl) ShowIf(pl->shootButton.get(), false);
    if (gun && gun->o) gun->o->gameObject()->SetActive(false);
    TutBlackImg->SetActive(true);
}

void menu::DismissScreenTutorial() {
    // A call while the backdrop is hidden must do nothing; otherwise it would set the time scale
    // to 1 and end a pause that something else had started.
    if (!TutBlackImg || !TutBlackImg->activeSelf()) return;
    TutBlackImg->SetActive(false);
    Time::SetTimeScale(1);
    if (pl) ShowIf(pl->shootButton.get(), true);
    if (gun && gun->o) gun->o->gameObject()->SetActive(true);
}

void menu::PlaceMoneyDisplay() {
    RectTransform* money = moneyDisplay.get();
    // The offsets are relative, so the flag keeps a second round start from moving the display
    // again.
    if (!money || moneyPlaced_) return;
    moneyPlaced_ = true;
    money->transform().SetLocalScale(Vector3(0.88f, 0.88f, 1));
    // From x = 100 the display goes to 30 with a reduced safe area. Without one it goes to 20 and
    // also moves up by 10.
    money->anchoredPosition.x -= isScreenSafeArea ? 70.0f : 80.0f;
    if (!isScreenSafeArea) money->anchoredPosition.y += 10.0f;
}

// --- The endless switch ------------------------------------------------------------------------------

void menu::InfinityModeOnOff() {
    Entries e = sm::Load();
    // A missing mode switch does not block the change; a switch that is there but not interactable
    // does.
    if (e.BossMode == 1 || (modeSwitch && !modeSwitch->interactable)) {
        Log::Info("start menu: the endless switch is off in this level");
        return;
    }
    // Only the direction and the moving flag change here, and Update does the sliding. A press
    // during a slide therefore turns the knob round from where it is.
    switchMover = !switchMover;
    moving = true;
    ShowIf(infinitIndicator.get(), switchMover);
    ShowIf(leaderboardCover.get(), !switchMover);
    // switchMoverKey still holds the state before this press, so true means endless mode was on
    // and is now being switched off.
    if (switchMoverKey) {
        e.infinitMode = 0;
        switchMoverKey = false;
    } else {
        e.infinitMode = 1;
        switchMoverKey = true;
        // Shown before the panel slides out so that it is visible on the way. When the panel goes
        // back, Update hides it only on arrival.
        ShowIf(KeyPanelContent(keyPanel.get()), true);
    }
    movingKey = true;
    sm::Save(e);
    if (ws) ws->CheckLvlTextType();
}

// Each call moves by movementSpeed units without using the frame time, so the slide's length
// depends on the frame rate: with a speed of 10, a distance of 100 takes ten calls. It also runs
// independently of the time scale.
void menu::Update() {
    if (moving) {
        if (RectTransform* knob = switchKnob.get()) {
            const Vector2 target(kKnobX, switchMover ? kKnobOnY : kKnobOffY);
            knob->anchoredPosition = Vector2::MoveTowards(knob->anchoredPosition, target, movementSpeed);
            // The exact comparison works because MoveTowards ends on the target itself once the
            // rest is no longer than one step. Both end positions share the same x, so y is
            // enough.
            moving = knob->anchoredPosition.y != target.y;
        } else {
            moving = false;
        }
    }
    if (movingKey) {
        if (RectTransform* panel = keyPanel.get()) {
            const float target = switchMoverKey ? kKeyPanelOnX : kKeyPanelOffX;
            panel->anchoredPosition.x = Mathf::MoveTowards(panel->anchoredPosition.x, target, movementSpeed);
            if (panel->anchoredPosition.x == target) {
                movingKey = false;
                // Hidden only now, so the content stays visible while the panel slides in.
                if (!switchMoverKey) ShowIf(KeyPanelContent(panel), false);
            }
        } else {
            movingKey = false;
        }
    }
}

// Jumps to the off position and sets the height as well, where the switch code changes only x. The
// direction and moving flags stay as they are.
void menu::moveKeyAmount() {
    if (RectTransform* panel = keyPanel.get()) panel->anchoredPosition = Vector2(kKeyPanelOffX, kKeyPanelY);
}

// Repeats just the weapon part of the scene start, linking first in case the player was not found
// before.
void menu::RepeateStartIfShop() {
    LinkScene();
    if (pl) pl->SetWeapon();
}

void menu::ShopBtnFromMenu() {
    // Leaves before anything is hidden, so without a shop the menu stays usable.
    if (!shop) {
        Log::Warning("start menu: no shop in this scene");
        return;
    }
    // Hidden, the menu's timed start would stop: what it still had pending happens now, so the
    // menu does not come back behind its black curtain.
    RunStartSequence();
    EndCurtain();
    shop->RegisterBackButton(false);
    shop->Open();
    // Switched off separately from the menu's own object; OnEnable shows it again when the menu
    // returns and Joy is 0.
    if (caliBtnObj) caliBtnObj->SetActive(false);
    gameObject()->SetActive(false);
}

void menu::CheckMinUpgradeLvls() {
    Entries e = sm::Load();
    // Writes the record only if a level was actually raised.
    if (UpgradeMinimums::Raise(e)) sm::Save(e);
}

void menu::ShowLeaderboard() {
    Log::Info("start menu: leaderboards are not available in this build");
}

// --- Developer operations --------------------------------------------------------------------------

bool menu::Refuse(const char* operation) const {
    if (DeveloperButtonsAllowed()) return false;
    Log::Warning(std::string("start menu: ") + operation +
                 " is a developer operation and this build does not allow it");
    return true;
}

void menu::Secretlvl3UnlockBtn() {
    if (Refuse("Secretlvl3UnlockBtn") || PlayerPrefs::HasKey("debugLvl3")) return;
    ++spamPressUnlock;
    // Only the press that makes the count equal to the setting goes on. With a setting of 5 and a
    // count starting at 0, presses one to four return here and the fifth unlocks; after that the
    // debugLvl3 key stops further presses before they are counted.
    if (spamPressUnlock != BuildSettings::GetInt("developerPressCount", kDefaultDeveloperPresses)) return;
    PlayerPrefs::SetInt("debugLvl3", 1);
    PlayerPrefs::SetInt("targetLvl", 3);
    if (Engine* engine = Engine::Current()) engine->RequestSceneLoad("MainScene");
}

void menu::DebugAddKey() {
    if (Refuse("DebugAddKey")) return;
    Entries e = sm::Load();
    // Changes only the saved total; the key texts on screen keep the old number until ShowKeyTexts
    // runs again.
    ++e.TotalKeys;
    sm::Save(e);
}

void menu::DebugDeleteAllPrefs() {
    if (!Refuse("DebugDeleteAllPrefs")) PlayerPrefs::DeleteAll();
}

void menu::DebugAddLvl() {
    if (Refuse("DebugAddLvl")) return;
    Entries e = sm::Load();
    // The limit is tested before adding, so 8 becomes 9 and 9 stays 9.
    if (e.targetLvl <= 8) ++e.targetLvl;
    sm::Save(e);
}

void menu::DebugMoney() {
    if (Refuse("DebugMoney")) return;
    Entries e = sm::Load();
    e.MoneyBank += 500000;
    sm::Save(e);
}

void menu::InvSphOnOff() {
    if (!Refuse("InvSphOnOff") && invSphObj) invSphObj->SetActive(!invSphObj->activeSelf());
}

void menu::clipFarShort() {
    if (Refuse("clipFarShort")) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    // Toggles between 30 and 1000, and a camera at some other distance goes to 30 first. The exact
    // comparison holds because 30 is assigned below as the same constant.
    if (camera->farClipPlane == 30.0f) {
        camera->farClipPlane = 1000.0f;
        // Going back to 30 does not show this object again; InvSphOnOff does that.
        ShowIf(invSphObj.get(), false);
    } else {
        camera->farClipPlane = 30.0f;
    }
}

void menu::testRestartBtn() {
    if (!Refuse("testRestartBtn")) Log::Info("start menu: the options' quit is not built");
}

// The argument is not used; an allowed call only writes the log line.
void menu::TestBtnToMakeLandscape(bool) {
    if (!Refuse("TestBtnToMakeLandscape"))
        Log::Info("start menu: the desktop window has no orientation to set");
}

void menu::TestBtnToMakePort(bool) {
    if (!Refuse("TestBtnToMakePort")) Log::Info("start menu: the desktop window has no orientation to set");
}

}  // namespace pb
