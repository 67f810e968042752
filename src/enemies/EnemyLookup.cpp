/*
 * Fetches shared round objects from the round context and marker objects by tag or name, warning
 * once per distinct message when a round piece is missing.
 */
#include "enemies/EnemyLookup.h"

#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "round/RoundContext.h"

namespace pb {

void EnemyLookup::WarnOnce(std::string_view message) {
    // Static, so all callers share the set for the whole run and a lookup repeated every frame
    // logs one line.
    static std::set<std::string, std::less<>> warned;
    if (warned.count(message)) return;
    warned.emplace(message);
    Log::Warning(message);
}

GameObject* EnemyLookup::FindTagged(std::string_view tag, std::string_view fallbackName) {
    // A tagged object wins; the name is tried only when the tag finds nothing.
    if (GameObject* go = GameObject::FindWithTag(tag)) return go;
    if (!fallbackName.empty()) return GameObject::Find(fallbackName);
    return nullptr;
}

Player* EnemyLookup::FindPlayer() {
    if (Player* p = RoundContext::player()) return p;
    WarnOnce("enemies: no Player in the scene; kills play no sound");
    return nullptr;
}

Money* EnemyLookup::FindMoney() {
    if (Money* m = RoundContext::money()) return m;
    WarnOnce("enemies: no Money in the scene; kills add no coins to the counter");
    return nullptr;
}

WaveSpawner* EnemyLookup::FindRoundController() {
    if (WaveSpawner* ws = RoundContext::controller()) return ws;
    WarnOnce("enemies: no WaveSpawner in the scene; chickens keep their own run speed");
    return nullptr;
}

}  // namespace pb
