#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"

namespace pb {

/// One hit marker (the red damage marker or the blue freeze marker): its sprite and size follow
/// the selected weapon.
class HitHairScript : public Behaviour {
  public:
    std::string SGCHair;      ///< sprite for the shotgun
    std::string DefaultHair;  ///< sprite for the machine gun and the sniper rifle
    std::string GLHair;       ///< sprite for the grenade launcher
    Ref<Image> Cross;         ///< the marker's image

    /// Sets the marker's sprite and scale for the save record's "WeaponActive": machine gun and
    /// sniper rifle `DefaultHair` (scale unchanged), shotgun `SGCHair` at 0.7, grenade launcher
    /// `GLHair` at 1.
    void CheckHitHair();
    /// CheckHitHair for a given weapon number.
    void CheckHitHairFor(int weapon);

    /// Reflected fields (scene files, console) and CheckHitHair.
    static void Fields(Reflect<HitHairScript>& r);
};

}  // namespace pb
