/*
 * Picks the level scene from the save record and asks the engine to load it. Start runs Dispatch
 * at once; if the record names no level, the notice replaces the loading look, and PlayLevelOne
 * rewrites the record and dispatches again.
 */
#include "frontend/MainScene.h"

#include "persist/LevelRoute.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace pb {

void MainScene::Fields(Reflect<MainScene>& r) {
    r.Field("loading", &MainScene::loading)
        .Field("notice", &MainScene::notice)
        .Field("noticeText", &MainScene::noticeText)
        .Method("Dispatch", &MainScene::Dispatch)
        .Method("PlayLevelOne", &MainScene::PlayLevelOne);
}

void MainScene::Start() {
    Dispatch();
}

std::string MainScene::Dispatch() {
    Entries e = sm::Load();
    LevelRoute::ClearSceneFlags(e);
    if (e.dummyLvlSelect == 1) e.dummyLvlSelect = 2;
    // Enter receives only the level number, so the cleared flags must already be in the saved
    // record when it sets those of the new level.
    sm::Save(e);

    const int level = LevelRoute::ForDispatch(sm::Load());
    if (level < 0) {
        const std::string message = NoLevelMessage(e);
        Log::Error("MainScene: " + message);
        if (loading) loading->SetActive(false);
        if (noticeText) noticeText->text = message;
        if (notice) notice->SetActive(true);
        return "";
    }
    std::string scene = LevelRoute::Enter(level);
    if (Engine* engine = Engine::Current()) engine->RequestSceneLoad(scene);
    return scene;
}

void MainScene::PlayLevelOne() {
    Entries e = sm::Load();
    e.RecentlySelectLevel = 1;
    e.SelectLevel = 1;
    sm::Save(e);
    // The loading look comes back before Dispatch, which can switch to the notice again if it
    // still finds no level.
    if (notice) notice->SetActive(false);
    if (loading) loading->SetActive(true);
    Dispatch();
}

std::string MainScene::NoLevelMessage(const Entries& e) {
    if (e.RecentlySelectLevel == 1)
        return "The level chosen on the map (" + std::to_string(e.SelectLevel) + ") does not exist.";
    // targetLvl counts from 0, so a value of 10 is reported as level 11.
    return "The saved progress points to level " + std::to_string(e.targetLvl + 1) +
           ", which does not exist. Your coins and upgrades are kept.";
}

}  // namespace pb
