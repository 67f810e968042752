#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace pb {

class GameObject;
class Light;
class RenderSettings;

/// The boss arena's sun under the storm. Its animator drives two levels: `duskLevel` brings the
/// dusk light up when the fight starts ("startSun"), `flashLevel` is a lightning flash
/// ("Lightning_Bool"). From them the sun's colour and brightness, the ambient light and the top of
/// the sky are blended each frame, from the scene's own values (the calm before the fight) to the
/// dusk values, and from there to the flash values. While a flash is bright, one of the `bolts`
/// shows (the next one each flash).
class StormSunLight : public Behaviour {
  public:
    /// A flash at or above this level shows a bolt.
    static constexpr float kBoltLevel = 0.5f;

    Ref<Light> sun;            ///< the sun (default: the light on this object)
    Ref<RenderSettings> look;  ///< the scene's look (default: the live one)
    float duskLevel = 0;       ///< 0 calm, 1 the fight's dusk (animated)
    float flashLevel = 0;      ///< 0 none, 1 the brightest flash (animated)
    Color duskColor = Color::white;
    float duskIntensity = 1;
    Color duskAmbient = Color::white;
    Color duskGroundAmbient = Color::gray;
    Color duskSkyTop = Color::blue;
    Color flashColor = Color::white;
    float flashIntensity = 2;
    Color flashAmbient = Color::white;
    Color flashGroundAmbient = Color::white;
    Color flashSkyTop = Color::white;
    std::vector<Ref<GameObject>> bolts;  ///< lightning bolts in the sky, hidden between flashes

    /// Takes the calm values from the sun and the scene's look and hides the bolts.
    void Start() override;
    /// Blends the light, the ambient and the sky from the two levels.
    void LateUpdate() override;

    /// Reflected fields (scene files, the console).
    static void Fields(Reflect<StormSunLight>& r);

  private:
    void Apply();
    void ShowBolt(bool show);

    bool calmTaken_ = false;
    Color calmColor_, calmAmbient_, calmGroundAmbient_, calmSkyTop_;
    float calmIntensity_ = 1;
    float appliedDusk_ = -1, appliedFlash_ = -1;
    bool boltShown_ = false;
    int nextBolt_ = 0;
};

}  // namespace pb
