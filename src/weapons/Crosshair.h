#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "round/HitMarkers.h"

namespace pb {

/// The crosshair at the screen centre with its red (damage) and blue (freeze) hit markers.
/// The crosshair's sprite follows the selected weapon each time the crosshair is activated.
/// A marker shows for 0.2 s of game time per hit; every hit runs its own timer, so with rapid
/// hits a marker goes off 0.2 s after the earliest running timer began and comes back on with
/// the next hit.
/// CONTRACT: the public operations below are used by other systems; keep their signatures.
class Crosshair : public HitMarkers {
  public:
    /// How long a hit marker stays on, seconds of game time.
    static constexpr float kMarkerSeconds = 0.2f;
    /// The crosshair's scale with the shotgun.
    static constexpr float kShotgunScale = 0.6f;

    Ref<GameObject> Hithair;      ///< the red hit marker object (hidden until a hit)
    Ref<GameObject> HithairBlue;  ///< the blue freeze marker object (hidden until a freeze)
    Ref<Image> Cross;             ///< the crosshair image
    Ref<Image> crossShadow;       ///< optional drop shadow under the crosshair: takes its sprite and scale
    std::string MGCrosshair;      ///< machine-gun crosshair sprite (sprite names: docs/ui.md)
    std::string SNCrosshair;      ///< sniper-rifle crosshair sprite
    std::string scopedCrosshair;  ///< the sniper rifle's zoomed view
    std::string SGCrosshair;      ///< shotgun crosshair sprite
    std::string GLCrosshair;      ///< grenade-launcher crosshair sprite
    Ref<AudioSource> audSourceFreezeHit;              ///< plays the freeze-hit sounds
    AssetRef<AudioClip> freezeHit;                    ///< the freeze-hit clip last chosen
    std::vector<AssetRef<AudioClip>> freezeHitArray;  ///< freeze-hit clips, one chosen at random

    /// SetCrosshair, each time the crosshair is activated.
    void OnEnable() override;

    /// Chooses the crosshair sprite by the save record's "WeaponActive" (0 machine gun, 1 sniper
    /// rifle, 2 shotgun at scale 0.6, 3 grenade launcher), then sets both markers for it.
    void SetCrosshair();
    /// SetCrosshair for a given weapon number.
    void SetCrosshairFor(int weapon);
    /// Red hit marker for 0.2 s (every weapon on a damaging hit).
    void HitRedIndicator() override;
    /// Freeze-hit sound and the blue marker for 0.2 s (enemies being frozen).
    void HitBlueIndicator() override;
    /// Plays a random clip of `freezeHitArray` on `audSourceFreezeHit` and remembers it in `freezeHit`.
    void IceFreezeHitSound();

    /// Reflected fields (scene files, console) and the callable operations above.
    static void Fields(Reflect<Crosshair>& r);

  private:
    Sequence ShowMarker(Ref<GameObject> marker);
};

}  // namespace pb
