#pragma once

namespace pb {

/// The weapon numbers of the save record's "WeaponActive" and the player's `gunType`.
enum WeaponNumber : int {
    kMachineGun = 0,       ///< Gun
    kSniperRifle = 1,      ///< GunSN
    kShotgun = 2,          ///< GunSG
    kGrenadeLauncher = 3,  ///< GunGL
};

}  // namespace pb
