#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class GunGL;

/// On the launcher's model, called by its clips: the handle sound of the "shot" clip and the end
/// of the "off" clip, which puts the launcher away.
class grenadeLauncherModelScript : public Behaviour {
  public:
    Ref<GunGL> gunGL;  ///< the launcher (empty: the one above)

    /// The launcher's handle sound once (the keeper's source).
    void GunSoundTrigger();
    /// Deactivates the launcher and the model's parent object.
    void GunGLOffTrigger();

    static void Fields(Reflect<grenadeLauncherModelScript>& r);
};

}  // namespace pb
