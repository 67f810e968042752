/*
 * Drives the level map, whose shown level is the save record's SelectLevel rather than a field of
 * its own. Awake sets it to the scene's own level, Browse moves it and counts the net steps in
 * tempInt, and RestoreOwnLevel puts it back unless SelectLevelButton leaves for the chosen level.
 * Each change is saved first and then drawn by CheckArrowsForLevelSelect, which loads the record
 * afresh. Methods here load and save the whole record, so a copy held across a call that saves is
 * stale, and saving it would undo that call's write.
 */
#include "frontend/LevelSelect.h"

#include <algorithm>

#include "frontend/LevelLaunch.h"
#include "frontend/ShowIf.h"
#include "frontend/menu.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "round/RoundContext.h"
#include "round/RoundEvents.h"

namespace pb {

namespace {

constexpr int kLevels = 10;
constexpr int kBoss = 4;  // the boss arena's map number

bool OnMap(int m) {
    return m >= 1 && m <= kLevels;
}

int KeysFound(const Entries& e, int m) {
    const int keys[] = {e.KeyLevel1, e.KeyLevel2, e.KeyLevel3, e.KeyLevel4, e.KeyLevel5,
                        e.KeyLevel6, e.KeyLevel7, e.KeyLevel8, e.KeyLevel9, e.KeyLevel10};
    return OnMap(m) ? keys[m - 1] : 0;
}

// An index outside the list or an unset image is skipped, so callers may pass -1 or a number past
// the images the scene provides.
void Paint(const std::vector<Ref<Image>>& images, int i, const Color& c) {
    if (i >= 0 && i < static_cast<int>(images.size()) && images[i]) images[i]->color = c;
}

}  // namespace

void LevelSelect::Fields(Reflect<LevelSelect>& r) {
    r.Field("mapCircle", &LevelSelect::mapCircle)
        .Field("mapLine", &LevelSelect::mapLine)
        .Field("linePathOrangeColor", &LevelSelect::linePathOrangeColor)
        .Field("currentLevelColor", &LevelSelect::currentLevelColor)
        .Field("KeyLvlFill", &LevelSelect::KeyLvlFill)
        .Field("KeyLvlGrey", &LevelSelect::KeyLvlGrey)
        .Field("mapHolderObj", &LevelSelect::mapHolderObj)
        .Field("mapMoveIncrament", &LevelSelect::mapMoveIncrament)
        .Field("tempInt", &LevelSelect::tempInt)
        .Field("originLvl", &LevelSelect::originLvl)
        .Field("greenImg", &LevelSelect::greenImg)
        .Field("cityImg", &LevelSelect::cityImg)
        .Field("desertImg", &LevelSelect::desertImg)
        .Field("bossImg", &LevelSelect::bossImg)
        .Field("crateImg", &LevelSelect::crateImg)
        .Field("snowImg", &LevelSelect::snowImg)
        .Field("spaceImg", &LevelSelect::spaceImg)
        .Field("greenAltImg", &LevelSelect::greenAltImg)
        .Field("cityAltImg", &LevelSelect::cityAltImg)
        .Field("treetopsImg", &LevelSelect::treetopsImg)
        .Field("lvlPadlock", &LevelSelect::lvlPadlock)
        .Field("bossImgPadlock", &LevelSelect::bossImgPadlock)
        .Field("bossPopup", &LevelSelect::bossPopup)
        .Field("selectLvlBtnObj", &LevelSelect::selectLvlBtnObj)
        .Field("keyGreysObj", &LevelSelect::keyGreysObj)
        .Field("LeftLvl", &LevelSelect::LeftLvl)
        .Field("RightLvl", &LevelSelect::RightLvl)
        .Field("selectLevelTxt", &LevelSelect::selectLevelTxt)
        .Field("extraText", &LevelSelect::extraText)
        .Field("lSelectAnim", &LevelSelect::lSelectAnim)
        .Triggers({"padlockTrigg"})
        .Field("mapPanel", &LevelSelect::mapPanel)
        .Field("mn", &LevelSelect::mn)
        .Field("clickSource", &LevelSelect::clickSource)
        .Field("clickSound", &LevelSelect::clickSound)
        .Field("jingleSound", &LevelSelect::jingleSound)
        .Method("CorrectlySetSelectLevel", &LevelSelect::CorrectlySetSelectLevel)
        .Method("CheckArrowsForLevelSelect", &LevelSelect::CheckArrowsForLevelSelect)
        .Method("TurnOffAllKeyFills", &LevelSelect::TurnOffAllKeyFills)
        .Method("DoTheBossUnlockThing", &LevelSelect::DoTheBossUnlockThing)
        .Method("UpLevel", &LevelSelect::UpLevel)
        .Method("DownLevel", &LevelSelect::DownLevel)
        .Method("CheckLevelLimit", &LevelSelect::CheckLevelLimit)
        .Method("SelectLevelButton", &LevelSelect::SelectLevelButton)
        .Method("playJingle", &LevelSelect::playJingle)
        .Method("OpenMap", &LevelSelect::OpenMap)
        .Method("CloseMap", &LevelSelect::CloseMap)
        .Method("RestoreOwnLevel", &LevelSelect::RestoreOwnLevel);
}

std::string LevelSelect::LabelFor(int m) {
    if (m == kBoss) return "";
    // The boss takes a map number but no level number, so later labels are one lower: map 3 reads
    // "LEVEL: 3", map 5 "LEVEL: 4" and map 10 "LEVEL: 9".
    return "LEVEL: " + std::to_string(m < kBoss ? m : m - 1);
}

bool LevelSelect::Reached(const Entries& e, int m) {
    // targetLvl counts from 0: with 2, maps 1 to 3 are reached and map 5 is not.
    return m == kBoss || e.targetLvl >= m - 1;
}

void LevelSelect::LinkScene() {
    if (!mn) mn = gameObject()->GetComponentInParent<menu>();
}

// --- Set-up ------------------------------------------------------------------------------------

void LevelSelect::Awake() {
    LinkScene();
    // This saves the scene's own level, so it must come before the load below; otherwise the save
    // further down would write the old SelectLevel back.
    CorrectlySetSelectLevel();
    Entries e = sm::Load();
    ShowLabel(e.SelectLevel);
    originLvl = e.SelectLevel - 1;
    ColourTheMap(e);
    ShowIf(bossPopup, e.readyForBossFIRST == 0);  // the boss hint until its padlock was opened
    e.RecentlySelectLevel = 1;                    // a lost round's continue reloads this level
    sm::Save(e);
    CheckArrowsForLevelSelect();
    // PLAY plays the scene's own level, whatever the map shows.
    if (RoundEvents* events = RoundContext::events())
        events->playStarted.Listen(*this, [this](bool) {
            leavingForLevel_ = false;  // the scene stays (a dispatcher load that never came)
            // Noted before RestoreOwnLevel sets tempInt to 0, so that OnDisable still knows there
            // was a browse to undo.
            restoreOnHide_ = restoreOnHide_ || tempInt != 0;
            RestoreOwnLevel();
        });
}

void LevelSelect::OnDisable() {
    // The start menu hides at PLAY after it saved the record it loaded before the round began, so a
    // browse is put back once more here.
    if (leavingForLevel_ || (tempInt == 0 && !restoreOnHide_)) return;
    restoreOnHide_ = false;
    RestoreOwnLevel();
}

void LevelSelect::CorrectlySetSelectLevel() {
    const Engine* engine = Engine::Current();
    const int own = engine ? LevelLaunch::MapLevelOf(engine->sceneName()) : 0;
    if (own == 0) return;  // not a level scene
    LinkScene();
    // The menu's number skips the boss as the labels do: map 5 gives 4. In the boss scene the menu
    // keeps the number it has.
    if (mn && own != kBoss) mn->thisIsLvlNumber = own < kBoss ? own : own - 1;
    Entries e = sm::Load();
    e.SelectLevel = own;
    sm::Save(e);
}

void LevelSelect::ShowLabel(int m) {
    ShowIf(extraText, m == kBoss);
    if (selectLevelTxt) selectLevelTxt->text = LabelFor(m);
}

// Later paints cover earlier ones: reached circles, then the current level, then the boss circle
// once the boss was killed, even if it is the current level. With targetLvl 5, circles 1, 2, 3 and
// 5 count as reached; the boss at 4 is left out because progress does not decide its colour.
void LevelSelect::ColourTheMap(const Entries& e) {
    for (int i = 0; i < kLevels; ++i) {
        if (i == kBoss - 1 || i >= e.targetLvl) continue;
        Paint(mapCircle, i, linePathOrangeColor);
        // Only reached with targetLvl of 6 or more; the last circle is then coloured together with
        // circle 6.
        if (i == 5 && e.stopLevels == 1) Paint(mapCircle, kLevels - 1, linePathOrangeColor);
    }
    Paint(mapCircle, e.SelectLevel - 1, currentLevelColor);
    for (int i = 0; i < static_cast<int>(mapLine.size()) && i < e.targetLvl; ++i)
        Paint(mapLine, i, linePathOrangeColor);
    if (e.bossKilledNum > 0) Paint(mapCircle, kBoss - 1, linePathOrangeColor);
}

// --- Redraw ------------------------------------------------------------------------------------

std::vector<GameObject*> LevelSelect::Pictures() const {
    // The order is the map order: index = map number - 1, which the redraw relies on to pick the
    // one picture to show.
    return {greenImg.get(), cityImg.get(),  desertImg.get(),   bossImg.get(),    crateImg.get(),
            snowImg.get(),  spaceImg.get(), greenAltImg.get(), cityAltImg.get(), treetopsImg.get()};
}

void LevelSelect::CheckArrowsForLevelSelect() {
    Entries e = sm::Load();
    const int m = e.SelectLevel;
    if (!OnMap(m)) return;  // a scene that is no level, before any level was chosen
    ShowIf(LeftLvl, m != 1);
    ShowIf(RightLvl, m != kLevels);
    const std::vector<GameObject*> pictures = Pictures();
    for (int i = 0; i < kLevels; ++i)
        if (pictures[i]) pictures[i]->SetActive(i == m - 1);

    // All slots are cleared first, so keys of the level shown before do not stay on screen.
    TurnOffAllKeyFills(m == kBoss);
    if (m != kBoss) {
        // The clamp keeps the loop inside KeyLvlFill whatever count the record holds.
        const int keys = std::clamp(KeysFound(e, m), 0, static_cast<int>(KeyLvlFill.size()));
        for (int k = 0; k < keys; ++k)
            ShowIf(KeyLvlFill[k], true);
    }

    LinkScene();
    if (m == kBoss) {
        DoTheBossUnlockThing();
        // DoTheBossUnlockThing may have saved BossSeen and readyForBossFIRST, so the copy loaded
        // above is out of date.
        e = sm::Load();
        if (e.dummyLvlSelect == 1 && mn) ShowIf(mn->SelectLvlDummyIndicator, false);
    } else if (m == kBoss + 1) {
        if (e.dummyLvlSelect == 1 && mn) ShowIf(mn->SelectLvlDummyIndicator, true);
        // Happens once, on the first redraw of the level after the boss while BossSeen is 1. The 2
        // is saved before the menu is called, and the reload picks up anything that call saved.
        if (e.BossSeen == 1) {
            e.BossSeen = 2;
            sm::Save(e);
            if (mn) mn->DummyRightArrow();
            e = sm::Load();
        }
    }

    ShowLabel(m);
    if (mapHolderObj)
        mapHolderObj->anchoredPosition = {-mapMoveIncrament * static_cast<float>(m - 1),
                                          mapHolderObj->anchoredPosition.y};

    const bool reached = Reached(e, m);
    ShowIf(lvlPadlock, !reached);
    // originLvl + 1 is the scene's own level, which PLAY starts, so the button is hidden there.
    ShowIf(selectLvlBtnObj, reached && m != originLvl + 1);
    ShowIf(keyGreysObj, reached && m != kBoss);
}

void LevelSelect::TurnOffAllKeyFills(bool isBoss) {
    for (const Ref<GameObject>& fill : KeyLvlFill)
        ShowIf(fill, false);
    ShowIf(KeyLvlGrey, !isBoss);
}

void LevelSelect::DoTheBossUnlockThing() {
    ShowIf(bossImgPadlock, false);
    Entries e = sm::Load();
    if (e.BossSeen == 1) {
        e.BossSeen = 2;
        sm::Save(e);
    }
    // Everything below belongs to the first visit only: readyForBossFIRST is saved as 1 at the
    // end, and later calls stop here after hiding the padlock.
    if (e.readyForBossFIRST != 0) return;
    ShowIf(bossPopup, false);
    LinkScene();
    if (e.Joy == 0 && mn) ShowIf(mn->caliBtnObj, true);
    if (lSelectAnim) lSelectAnim->SetTrigger("padlockTrigg");
    e.readyForBossFIRST = 1;
    sm::Save(e);
}

// --- Browsing and choosing ---------------------------------------------------------------------

void LevelSelect::Browse(int step) {
    // tempInt and SelectLevel move by the same step, so SelectLevel - tempInt stays the level the
    // browse began at. There is no limit here; the range 1 to 10 rests on the redraw hiding the
    // arrow at either end.
    tempInt += step;
    Entries e = sm::Load();
    e.SelectLevel += step;
    e.RecentlySelectLevel = 1;
    sm::Save(e);
    CheckArrowsForLevelSelect();
    PlaySound(clickSound);
}

void LevelSelect::UpLevel() {
    Browse(1);
}

void LevelSelect::DownLevel() {
    // Undoes the dimming by CheckLevelLimit, since there is a level to the right again after a
    // step left.
    SetRightArrowAlpha(1);
    Browse(-1);
}

void LevelSelect::SetRightArrowAlpha(float a) {
    if (!RightLvl) return;
    if (Image* arrow = RightLvl->GetComponent<Image>()) arrow->color.a = a;
}

void LevelSelect::CheckLevelLimit() {
    const Entries e = sm::Load();
    // With targetLvl 3 the arrow fades at map 4, the newest level reached. It is only dimmed, not
    // hidden, so a locked level can still be shown.
    if (e.SelectLevel == e.targetLvl + 1 && e.stopLevels == 0) SetRightArrowAlpha(0.1f);
}

void LevelSelect::SelectLevelButton() {
    Entries e = sm::Load();
    e.RecentlySelectLevel = 1;
    if (tempInt == 0) return;  // the scene's own level: PLAY plays it
    // The arrows can bring up a locked level, so the choice is checked again before anything is
    // saved.
    if (!OnMap(e.SelectLevel) || !Reached(e, e.SelectLevel)) {
        Log::Warning("map: level " + std::to_string(e.SelectLevel) + " is locked; it cannot be played yet");
        return;
    }
    if (e.BossMode == 1)
        if (const RenderSettings* sky = RenderSettings::Active())
            e.saveSkyRot = sky->skybox().GetFloat("_Rotation", sky->skyRotation);
    // Saved before the scene request, because the dispatcher learns the chosen level only from the
    // record.
    sm::Save(e);
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Keeps OnDisable from putting the scene's own level back while this scene is being left.
    leavingForLevel_ = true;
    engine->RequestSceneLoad(kDispatcherScene);
}

void LevelSelect::RestoreOwnLevel() {
    const Engine* engine = Engine::Current();
    if (engine && LevelLaunch::MapLevelOf(engine->sceneName()) != 0) {
        CorrectlySetSelectLevel();
    } else if (tempInt != 0) {
        // Not a level scene: undo the browse itself.
        Entries e = sm::Load();
        // Two presses to the right from level 2 give SelectLevel 4 and tempInt 2, and the
        // subtraction returns to 2. tempInt may be cleared only after this.
        e.SelectLevel -= tempInt;
        sm::Save(e);
    }
    tempInt = 0;
    SetRightArrowAlpha(1);
    CheckArrowsForLevelSelect();
}

void LevelSelect::OpenMap() {
    ShowIf(mapPanel, true);
    CheckArrowsForLevelSelect();
    PlaySound(clickSound);
}

void LevelSelect::CloseMap() {
    // Restoring before the panel hides leaves tempInt at 0, so an OnDisable set off by the hiding
    // has no browse left to undo.
    RestoreOwnLevel();
    ShowIf(mapPanel, false);
    PlaySound(clickSound);
}

void LevelSelect::playJingle() {
    PlaySound(jingleSound);
}

void LevelSelect::PlaySound(const AssetRef<AudioClip>& clip) {
    if (clickSource && clip) clickSource->PlayOneShot(clip);
}

}  // namespace pb
