#include "frontend/menu.h"

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "weapons/Gun.h"

namespace pb {

void menu::Fields(Reflect<menu>& r) {
    r.Field("ws", &menu::ws)
        .Field("pl", &menu::pl)
        .Field("gun", &menu::gun)
        .Field("mon", &menu::mon)
        .Field("lufObj", &menu::lufObj)
        .Field("thisIsLvlNumber", &menu::thisIsLvlNumber)
        .Field("EMLeaderboardName", &menu::EMLeaderboardName)
        .Field("RightLvlArrowDummyIndicator", &menu::RightLvlArrowDummyIndicator)
        .Field("SelectLvlDummyIndicator", &menu::SelectLvlDummyIndicator)
        .Field("caliBtnObj", &menu::caliBtnObj)
        .Method("CheckAndChangeMode", &menu::CheckAndChangeMode)
        .Method("DummyRightArrow", &menu::DummyRightArrow);
}

bool menu::RaiseUpgradeMinimums(Entries& e) {
    bool changed = false;
    if (e.frNew < kMinFireRate) {
        e.frNew = kMinFireRate;
        changed = true;
    }
    if (e.ohNew < kMinCoolDown) {
        e.ohNew = kMinCoolDown;
        changed = true;
    }
    return changed;
}

void menu::Awake() {
    Entries e = sm::Load();
    if (RaiseUpgradeMinimums(e)) sm::Save(e);
}

void menu::Start() {
    // The rest of the scene start (sound settings, hints, keys, endless switch, leaderboards)
    // arrives with the full start menu.
    LinkScene();
    if (pl) pl->SetWeapon();
}

void menu::DummyRightArrow() {
    Entries e = sm::Load();
    if (e.BossSeen == 2) {
        if (RightLvlArrowDummyIndicator) RightLvlArrowDummyIndicator->SetActive(false);
        if (e.dummyLvlSelect == 0) {
            if (SelectLvlDummyIndicator) SelectLvlDummyIndicator->SetActive(true);
            e.dummyLvlSelect = 1;
            sm::Save(e);
        }
    } else if (e.BossSeen == 1) {
        if (RightLvlArrowDummyIndicator) RightLvlArrowDummyIndicator->SetActive(true);
    }
}

void menu::LinkScene() {
    if (!ws) ws = RoundContext::controller();
    if (!pl) pl = RoundContext::player();
    if (!gun && pl) gun = pl->GetComponentInChildren<Gun>(true);
    if (!mon) mon = RoundContext::money();
}

void menu::CheckAndChangeMode() {
    LinkScene();
    if (!ws) Log::Error("start menu: no round controller in the scene; the round cannot start");
    // Sound from the saved settings, the touch set-up and the calibrate button's place arrive
    // with the options and the full start menu.
    Entries e = sm::Load();
    const bool raised = RaiseUpgradeMinimums(e);

    // The weapon in hand. Only the machine gun exists: every saved choice plays it for now.
    if (e.WeaponActive != 0)
        Log::Info("start menu: weapon " + std::to_string(e.WeaponActive) +
                  " is not built yet; the machine gun is equipped");
    if (pl) pl->gunType = 0;
    if (ObjectPooler* pool = RoundContext::pool()) pool->WeaponBullets(gun && gun->UpgradedWeapon, 0);
    // The round controller starts its cycle; with the fire tutorial the gun listens for its hold.
    if (RoundEvents* events = RoundContext::events())
        events->playStarted.Raise(e.HighFireRateTut == 0 && e.infinitMode == 0);
    // The army-chicken event's bonus launcher, endless mode's set-up and level 6's warning
    // lights arrive with their systems.
    if (ws) ws->CheckLvlTextType();
    const bool boss = e.BossMode == 1 || (ws && ws->bossMode);
    // The boss start arrives with the boss.
    if (!boss && mon) mon->StartIngameCoinsThings();
    // The screen tutorial arrives with the tutorial.
    if (e.lookFailsafe == 0 && lufObj) lufObj->SetActive(true);
    sm::Save(e);
    if (raised && gun) gun->UpdateFireRate();
    // The money display's in-round layout arrives with the full start menu.
    gameObject()->SetActive(false);
}

}  // namespace pb
