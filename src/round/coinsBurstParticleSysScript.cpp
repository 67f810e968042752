#include "round/coinsBurstParticleSysScript.h"

#include "platform/math/Quaternion.h"

namespace pb {

void coinsBurstParticleSysScript::Fields(Reflect<coinsBurstParticleSysScript>& r) {
    r.Field("pSysCoin", &coinsBurstParticleSysScript::pSysCoin)
        .Field("coinsAnim", &coinsBurstParticleSysScript::coinsAnim)
        .Field("upright", &coinsBurstParticleSysScript::upright);
}

void coinsBurstParticleSysScript::OnEnable() {
    // Stand the coins up straight in the world, whatever tilt the burst was placed with.
    if (upright) upright->transform().SetRotation(Quaternion::identity);
    if (pSysCoin) {
        pSysCoin->Stop();
        pSysCoin->Clear();
        pSysCoin->Play();
    }
    if (coinsAnim) coinsAnim->Play("Pop", 0);
    StartSequence(Life());
}

Sequence coinsBurstParticleSysScript::Life() {
    co_await Wait(kLifeSeconds);
    gameObject()->SetActive(false);
}

}  // namespace pb
