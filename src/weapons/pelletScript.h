#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// A bullet impact copy from the pool's bullet list: which weapon it belongs to and whether it
/// uses the upgraded look. The impact's own life (placing on the surface, fading, returning to
/// the pool) is the weapon's side and arrives with the weapons.
class pelletScript : public Behaviour {
  public:
    bool isMG = false;  ///< belongs to the machine gun's list
    bool isSN = false;  ///< belongs to the sniper rifle's list
    bool isSG = false;  ///< belongs to the shotgun's list
    bool upgraded = false;

    /// Called once when the pool makes this copy for the equipped weapon.
    void AssignBullets(bool isUpgraded) { upgraded = isUpgraded; }

    static void Fields(Reflect<pelletScript>& r) {
        r.Field("isMG", &pelletScript::isMG)
            .Field("isSN", &pelletScript::isSN)
            .Field("isSG", &pelletScript::isSG)
            .Field("upgraded", &pelletScript::upgraded)
            .Method("AssignBullets", &pelletScript::AssignBullets);
    }
};

}  // namespace pb
