#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "round/HitReceiver.h"

namespace pb {

class ArmyBarrelChickController;

/// The army chicken: it rises out of a free barrel spot holding a glowing launcher part (the
/// controller puts it there), greets the player and sways. 50 damage from the player's guns before
/// its spot's light goes out drops the part, which floats to the part display; otherwise it escapes
/// down into the spot. It sinks back either way and frees the spot. Its body is tagged "army".
class armyBarrelChick : public HitReceiver {
  public:
    /// Health at each activation.
    static constexpr float kHealth = 50;
    /// Rising and sinking speeds, units a second; how close counts as arrived (height).
    static constexpr float kSinkSpeed = 12;
    static constexpr float kArrived = 0.1f;
    /// Seconds after the killing hit before it sinks; height of the dropped part over the spot.
    static constexpr float kSinkDelay = 0.7f;
    static constexpr float kPartHeight = 2.2f;

    Ref<ArmyBarrelChickController> abcc;        ///< the event (empty: the scene's live one)
    Ref<GameObject> glowSpriteObj;              ///< the glow shown while it can be shot
    AssetRef<Template> particalEffectObjOnGet;  ///< the burst where the part is dropped
    std::vector<Ref<GameObject>> p;             ///< the three parts it can hold (by "glParts")
    std::vector<AssetRef<Template>> pf;         ///< the three floating parts it can drop
    Ref<Animator> anim;                         ///< triggers "sway", "hurt", "down"
    Ref<AudioSource> selfSource;                ///< its own voice
    AssetRef<AudioClip> hello;                  ///< the greeting once it is up
    AssetRef<AudioClip> ouch;                   ///< the killing hit
    std::vector<Ref<Renderer>> mat;             ///< its tinted parts ([0] body, [1] helmet)
    Ref<Renderer> rend;                         ///< its mesh
    Color colorStart = Color::white;            ///< the tint at rest
    Color colorEnd = Color::red;                ///< the tint at the top of a hit flash
    float fadeInTime = 0.5f;                    ///< the hit flash's way up (tenths a frame)
    float fadeOutTime = 1;                      ///< and down
    float health = kHealth;
    bool alive = false;  ///< it can be shot
    bool down = false;   ///< it is sinking into its spot

    /// Each activation: full health, alive, the glow on, its tint back to white.
    void OnEnable() override;
    /// Sinking while `down`; the glow faces the camera otherwise.
    void Update() override;

    /// The player's guns: damage while alive; at 0 it drops its part (see the class comment).
    void TakeDamageArmy(float amount);
    /// It is up: the greeting and the sway.
    void Greet();
    /// The spot's light went out before it was shot: it escapes into the spot.
    void ArmyChickDown();

    // --- HitReceiver --------------------------------------------------------------------------------
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// It never reaches the player.
    void QuickDie(bool) override {}

    static void Fields(Reflect<armyBarrelChick>& r);

  private:
    ArmyBarrelChickController* Event() const;
    void Tint(const Color& c);
    void DropPart();
    Sequence HitFlashRun();
    Sequence SinkLater();

    SequenceHandle flash_;
};

}  // namespace pb
