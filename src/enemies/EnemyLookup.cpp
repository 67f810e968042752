#include "enemies/EnemyLookup.h"

#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

void EnemyLookup::WarnOnce(std::string_view message) {
    static std::set<std::string, std::less<>> warned;
    if (warned.count(message)) return;
    warned.emplace(message);
    Log::Warning(message);
}

GameObject* EnemyLookup::FindTagged(std::string_view tag, std::string_view fallbackName) {
    if (GameObject* go = GameObject::FindWithTag(tag)) return go;
    if (!fallbackName.empty()) return GameObject::Find(fallbackName);
    return nullptr;
}

Player* EnemyLookup::FindPlayer() {
    for (const char* tag : {"MainCamera", "Player"})
        if (GameObject* go = GameObject::FindWithTag(tag))
            if (Player* p = go->GetComponentInChildren<Player>(true)) return p;
    WarnOnce("enemies: no Player on the objects tagged \"MainCamera\" or \"Player\"; kills play no sound");
    return nullptr;
}

Money* EnemyLookup::FindMoney() {
    GameObject* go = GameObject::FindWithTag("MoneyController");
    if (Money* m = go ? go->GetComponent<Money>() : nullptr) return m;
    WarnOnce("enemies: no Money on an object tagged \"MoneyController\"; kills add no coins to the counter");
    return nullptr;
}

WaveSpawner* EnemyLookup::FindRoundController() {
    GameObject* go = GameObject::FindWithTag("GameController");
    if (WaveSpawner* ws = go ? go->GetComponent<WaveSpawner>() : nullptr) return ws;
    WarnOnce(
        "enemies: no WaveSpawner on an object tagged \"GameController\"; chickens keep their own run speed");
    return nullptr;
}

}  // namespace pb
