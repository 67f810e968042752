/*
 * Looks the boss up by tag at each call and keeps no pointer.
 */
#include "round/BossLink.h"

#include "platform/core/GameObject.h"
#include "round/GameNames.h"

namespace pb {

BossLink* BossLink::Find() {
    GameObject* boss = GameObject::FindWithTag(names::tag::kBoss);
    return boss ? boss->GetComponent<BossLink>() : nullptr;
}

}  // namespace pb
