#include "frontend/deathMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFormat.h"
#include "round/Money.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

void deathMenu::Fields(Reflect<deathMenu>& r) {
    r.Field("targets", &deathMenu::targets)
        .Field("win", &deathMenu::win)
        .Field("isBossMode", &deathMenu::isBossMode)
        .Field("canOpenShare", &deathMenu::canOpenShare)
        .Field("coinsText", &deathMenu::coinsText)
        .Method("Replay", &deathMenu::Replay);
}

std::string deathMenu::CoinsLine(int coins) {
    return "Coins: " + TextFormat::Thousands(coins);
}

void deathMenu::OnEnable() {
    if (!coinsText) return;
    coinsText->text = CoinsLine(Money::roundMoney);
    if (WaveSpawner* ws = RoundContext::controller()) ws->DisableSpawner();
}

void deathMenu::Replay() {
    Engine* engine = Engine::Current();
    if (!engine || engine->sceneName().empty()) {
        Log::Warning("deathMenu: no level scene to reload");
        return;
    }
    Time::SetTimeScale(1);
    engine->RequestSceneLoad(engine->sceneName());
}

}  // namespace pb
