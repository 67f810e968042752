#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace pb {

/// The machine gun's heat: one shared value that every shot raises and that cools down every
/// frame; the bar's fill shows it, a red glow at the screen edges follows it, and at full heat the
/// gun locks out until the heat has fallen almost to zero.
///
/// Thresholds: the glow's alpha follows the heat from 0.3 (alpha 0) to 0.75 (alpha 0.45); from
/// 0.75 on the glow flashes (its animator's bool "FlashingBool"). At 0.99 the gun locks out
/// (`activeP`), the upgraded muzzle mesh is hidden and the overheat sound object is switched on
/// once; at 0.05 the lock-out ends and the sound object goes off. While locked out the bar's fill
/// flashes red (`lockColor` / `lockFlashColor`, `lockFlashHz` times a second of game time).
class OverheatBar : public Behaviour {
  public:
    /// Heat at which the gun locks out.
    static constexpr float kLockHeat = 0.99f;
    /// Heat at or below which a lock-out ends.
    static constexpr float kReleaseHeat = 0.05f;
    /// Heat from which the glow shows (alpha = heat - 0.3).
    static constexpr float kGlowHeat = 0.3f;
    /// Heat from which the glow flashes.
    static constexpr float kFlashHeat = 0.75f;

    /// The shared heat, 0 = cold, 1 = full: one value for the whole game, 0 again at each scene
    /// load (with the other shared statics).
    static float heat;

    bool activeP = false;                      ///< the gun is overheated (locked out); read before every shot
    Ref<Image> FullBar2;                       ///< the bar's fill image (fill 0..1 shows the heat)
    Ref<Image> redBlur;                        ///< red screen-edge glow; its alpha follows the heat
    std::vector<Ref<Image>> redBlurParts;      ///< more pieces of the glow; they take the glow's alpha
    Ref<Animator> redBlurAnimator;             ///< the glow's flashing, bool parameter "FlashingBool"
    float heatRate = 0.24f;                    ///< cool-down, heat per second of game time (from "ohNew")
    float colorChange = 0;                     ///< the glow alpha last set
    Ref<GameObject> OHSound;                   ///< overheat sound object, active while overheated
    Color color;                               ///< the muzzle mesh's colour with alpha 0
    Color color2;                              ///< the muzzle mesh's colour with alpha 1
    Ref<MeshRenderer> muzRend;                 ///< the gun's upgraded muzzle mesh (the gun's `muzRen`)
    bool trigHeatSound = false;                ///< the overheat sound was switched on for this lock-out
    Color lockColor{0.86f, 0.06f, 0.04f, 1};   ///< the fill's dark red while locked out
    Color lockFlashColor{1, 0.45f, 0.38f, 1};  ///< the fill's bright red while locked out
    float lockFlashHz = 4;                     ///< red flashes per second of game time

    /// Calls LoadSceneStart.
    void Start() override;
    /// Cools down and updates the bar, the glow, the lock-out and the muzzle colour.
    void Update() override;

    /// Reads the cool-down from the save record, sets the heat to 0 and takes the muzzle colours.
    void LoadSceneStart();
    /// Re-reads the cool-down ("ohNew"); the shop calls it after a cool-down level is bought.
    void UpdateOverheatBar();
    /// The shared heat (console and scenes).
    float GetHeat() { return heat; }
    /// Sets the shared heat (console and scenes).
    void SetHeat(float value) { heat = value; }

    /// Reflected fields (scene files, console) and the callable operations above.
    static void Fields(Reflect<OverheatBar>& r);

  private:
    void SetGlowAlpha(float alpha);
    void ShowFill();

    Color fillColor_ = Color::white;  ///< the fill's own colour, taken at start
    bool fillColorTaken_ = false;
    float flashClock_ = 0;  ///< game time since the lock-out began
};

}  // namespace pb
