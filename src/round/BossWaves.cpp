#include "round/BossWaves.h"

#include "platform/core/Random.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/RoundEndScreen.h"
#include "round/WaveSpawner.h"

namespace pb {

void BossWaves::OnAwake(WaveSpawner& ws) const {
    if (ws.dm) ws.dm->SetBossMode();
    ws.ChangeThingsToInfinitMode();
    ws.ufosAllowed = 3;
    if (Player* player = RoundContext::player()) player->isBossPlayer = true;
}

void BossWaves::SwitchToEndless(WaveSpawner& ws) const {
    EnterEndlessCycle(ws, 3, 0.15f, 0.31f);
    ws.noPlayChick2 = true;  // the boss lets jumpers in later (BossHealthLevel 0)
    if (ws.lvlObj) ws.lvlObj->SetActive(false);
    if (ws.keyParentObj) ws.keyParentObj->SetActive(false);
    // Our HUD has no group around the level's name and the wave counter: both go, as the group
    // would, and the boss's health bar has the top of the screen.
    if (ws.levelTextObj) ws.levelTextObj->SetActive(false);
    if (Text* name = ws.mapLevelText.get()) name->gameObject()->SetActive(false);
}

void BossWaves::OnRoundSetUp(WaveSpawner& ws) const {
    ws.noPlayChick2 = true;  // the boss lets jumpers in later (BossHealthLevel 0)
}

bool BossWaves::SpawnsSaucers(const WaveSpawner& ws) const {
    return !ws.noPlayChick3;
}

int BossWaves::SaucerCooldownSeconds() const {
    return Random::Range(15, 39);
}

void BossWaves::OnDisplayedWaveEnd(WaveSpawner& ws) const {
    NextWaveNumber(ws);
}

}  // namespace pb
