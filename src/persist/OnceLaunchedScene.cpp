/*
 * Brings the save record up to date at launch and then requests the next scene. Awake settles
 * where the record comes from, so Start can rely on it. Start migrates, resets, then picks the
 * intro or a level. The steps share no record object: each loads its own copy and must save it
 * before the next step loads.
 */
#include "persist/OnceLaunchedScene.h"

#include "persist/LevelRoute.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/storage/PlayerPrefs.h"

namespace pb {

void OnceLaunchedScene::Fields(Reflect<OnceLaunchedScene>& r) {
    r.Field("transScript", &OnceLaunchedScene::transScript);
}

void OnceLaunchedScene::Awake() {
    (void)PlayerPrefs::GetInt("update3");  // older versions kept it here; the record's copy counts
    if (PlayerPrefs::GetInt("trans") != 0) return;
    if (transScript && transferPrefs::OldProgressFound())
        transScript->GoTransfer();
    else
        sm::Save(Entries{});
    // Set last, so a launch interrupted before this point runs the first-run step again.
    PlayerPrefs::SetInt("trans", 1);
}

namespace {

/// Progress that had reached the boss level lands before it, with the boss made reachable again.
void BackToTheBossHint(Entries& e) {
    // LevelRoute::ByProgress tests stopLevels first and would return index 0; with it cleared,
    // targetLvl 4 and BossSeen 1 give index 2, "SampleScene3".
    e.stopLevels = 0;
    e.targetLvl = 4;
    e.BossSeen = 1;
}

}  // namespace

void OnceLaunchedScene::MigrateRecord() {
    Entries e = sm::Load();
    // One case runs per launch: a record at 1 needs four launches to reach 5, while one at 0 jumps
    // straight there.
    switch (e.reverseStopLevelUpdate) {
        case 0:
            if (e.stopLevels == 1) {
                Log::Info("its in the thing");
                BackToTheBossHint(e);
            }
            e.reverseStopLevelUpdate = 5;
            break;
        case 1:
            if (e.targetLvl == 3) BackToTheBossHint(e);
            e.reverseStopLevelUpdate = 2;
            break;
        case 2:
            e.lookFailsafe = 1;
            e.dummyLvlSelect = 1;
            e.stopLevels = 0;
            e.reverseStopLevelUpdate = 3;
            break;
        case 3:
        case 4:
            ++e.reverseStopLevelUpdate;
            break;
        default:
            return;
    }
    sm::Save(e);
}

void OnceLaunchedScene::ResetForThisRun() {
    Entries e = sm::Load();
    e.diedInRow = 0;
    e.InitGamesServiceOnce = 0;
    e.TimesLaunched = 1;
    e.adPlay = 0;
    e.RecentlySelectLevel = 0;
    e.infinitMode = 0;
    ++e.launched;
    e.SelectLevel = 0;
    e.saveSkyRot = 0;
    // LevelRoute::SetLevel only sets flags, so the previous run's must be cleared before OpenLevel
    // enters a level.
    LevelRoute::ClearSceneFlags(e);
    // Runs after MigrateRecord, so the 1 set by its step 2 becomes 2 within the same launch.
    if (e.dummyLvlSelect == 1) e.dummyLvlSelect = 2;
    ++e.timesGameOpened;
    sm::Save(e);
}

void OnceLaunchedScene::Start() {
    MigrateRecord();
    ResetForThisRun();
    rand = Random::Range(0, 99);
    if (sm::Load().update3 == 0) {
        Load(kIntroScene);
        StartSequence(GoOnWithoutIntro());
        return;
    }
    OpenLevel();
}

Sequence OnceLaunchedScene::GoOnWithoutIntro() {
    co_await NextFrame();
    Log::Warning(std::string("launch: \"") + kIntroScene + "\" did not load; going on to the level");
    OpenLevel();
}

void OnceLaunchedScene::OpenLevel() {
    Entries e = sm::Load();
    if (e.HighFireRateTut == 1 && e.screenTut == 0) {
        e.screenTut = 1;
        // LevelRoute::Enter loads the record afresh, so an unsaved mark would be lost.
        sm::Save(e);
    }
    const int level = LevelRoute::ByProgress(e);
    if (level < 0) {
        Log::Error("launch: the saved progress (targetLvl " + std::to_string(e.targetLvl) +
                   ") names no level; opening the dispatcher");
        Load(kDispatcherScene);
        return;
    }
    Load(LevelRoute::Enter(level));
}

void OnceLaunchedScene::Load(const std::string& scene) {
    if (Engine* engine = Engine::Current()) engine->RequestSceneLoad(scene);
}

}  // namespace pb
