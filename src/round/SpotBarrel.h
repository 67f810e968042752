#pragma once

namespace pb {

/// A TNT barrel as the round controller sees it: in endless mode the controller puts a barrel on
/// one of the level's TNT spots and tells it which. The barrel's hit target implements it (found
/// with GetComponent<SpotBarrel>()); when it blows up it hands the number back
/// (WaveSpawner::tntBarrelDelay) so the spot cools down.
class SpotBarrel {
  public:
    virtual ~SpotBarrel() = default;
    /// The barrel stands on spot `tntNo` (1..3).
    virtual void StandOnSpot(int tntNo) = 0;
};

}  // namespace pb
