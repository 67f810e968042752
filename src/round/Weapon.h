#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The weapon in the player's hand, as the player, the start menu and the round see it. The
/// player routes the fire button to the weapon whose number is `Player.gunType`.
///
/// Adding a weapon: derive its behaviour from Weapon, give it its number (the save record's
/// `WeaponActive`), put it under the player's camera; the player finds it there.
class Weapon : public Behaviour {
  public:
    /// 0 machine gun, 1 sniper rifle, 2 shotgun, 3 grenade launcher.
    virtual int WeaponNumber() const = 0;
    /// The fire button went down / up.
    virtual void FirePress() = 0;
    virtual void FireRelease() = 0;
    /// Shows or hides this weapon's own controls (the machine gun's heat bar …).
    virtual void ShowControls(bool on) = 0;
    /// Endless mode's form of the weapon.
    virtual void ChangeToInfiniteMode() = 0;
    /// Whether the weapon is waiting for the fire tutorial's hold (the player stays invincible).
    virtual bool ListensForTutorial() const { return false; }
    /// Whether the weapon has its upgraded look and sound (the pool's impacts follow it at PLAY).
    virtual bool Upgraded() const = 0;
    /// The shop bought one of this weapon's levels: re-read the bought values from the save
    /// record (rates, damages, pellets, the meters that belong to the weapon) and the upgraded
    /// look, which only ever turns on.
    virtual void UpgradesBought() = 0;
};

}  // namespace pb
