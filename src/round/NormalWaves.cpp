/*
 * At the end of a displayed wave, either moves on to the next wave, perhaps with a barrel chicken,
 * or finishes the level when the target wave is the one that ended. The ramp-up, the banner and
 * the saucer slots follow in both cases. All state lives in the WaveSpawner passed in, so the mode
 * itself keeps none.
 */
#include "round/NormalWaves.h"

#include "platform/core/Random.h"
#include "round/WaveSpawner.h"

namespace pb {

bool NormalWaves::SpawnsSaucers(const WaveSpawner& ws) const {
    return ws.ufoMode;
}

void NormalWaves::MaybeSendBarrelChicken(WaveSpawner& ws) {
    // With barrelChickenFrom at 88, draws of 88 to 99 pass, 12 in 100.
    if (Random::Range(0, 99) < ws.barrelChickenFrom || ws.barrelPoints.empty() || !ws.BarrelChicken) return;
    // Still out from the wave before: moved now, it would jump barrels mid-pop with its lamp left behind.
    if (ws.BarrelChicken->activeSelf()) return;
    GameObject* point =
        ws.barrelPoints[static_cast<std::size_t>(Random::Index(static_cast<int>(ws.barrelPoints.size())))];
    if (!point) return;
    for (auto& tnt : ws.barrelPointsTnt)
        if (tnt && ws.coinSysObj &&
            Vector3::Distance(tnt->transform().position(), point->transform().position()) < 2.0f) {
            // One burst object serves every TNT spot, so with several inside 2 units the last in
            // the list gets it.
            ws.coinSysObj->transform().SetPosition(tnt->transform().position() + Vector3{0, 0.68f, 0});
            ws.coinSysObj->SetActive(true);
        }
    // Moved while still inactive, so it first appears at the new spot.
    ws.BarrelChicken->transform().SetPositionAndRotation(point->transform().position(),
                                                         point->transform().rotation());
    ws.BarrelChicken->SetActive(true);
}

void NormalWaves::OnDisplayedWaveEnd(WaveSpawner& ws) const {
    const int target = ws.TargetWaves();
    if (ws.level != target) {
        NextWaveNumber(ws);
        MaybeSendBarrelChicken(ws);
    } else {
        ws.levelFinish = true;
        ws.runWavesComplete();
    }
    RampUp(ws);
    ws.StartWaveBanner();
    if (ws.scene7 && ws.level == 2 && !ws.lvlChungBaseChance.empty()) ws.e4Chance = ws.lvlChungBaseChance[0];
    if (ws.level == target && !ws.doMusic2Once)
        ws.doMusic2Once = true;  // the music switch arrives with the music
    OpenSaucerSlots(ws);
}

}  // namespace pb
