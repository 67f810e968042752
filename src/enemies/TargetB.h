#pragma once
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "round/HitReceiver.h"

namespace pb {

class AudioSource;
class EnemyBController;
class Money;
class Renderer;

/// The barrel chicken's hit target (on its root, tag "EnemyB", beside its EnemyBController). 50
/// health at every activation; every hit starts a red colour pulse of its own (a fast series of
/// hits overlaps them). The killing hit pays 5000 coins: the bell, the gold coin burst and a blast
/// 1 unit above it, the counter's 5k show, the lamp hidden, and the chicken gone at once. It can be
/// shot whenever it is active: rising, up, and in the seconds after it has sunk. It uses no alive
/// counter and never reaches the player.
class TargetB : public HitReceiver {
  public:
    /// Health at each activation; coins a kill pays.
    static constexpr float kHealth = 50;
    static constexpr int kDrop = 5000;
    /// How far the pulse moves each frame, in the units of the fade lengths.
    static constexpr float kPulseStep = 0.1f;

    float health = kHealth;
    bool alive = true;                ///< false from the killing hit on (until the next activation)
    Ref<Renderer> rend;               ///< the chicken's body, whose base colour pulses
    Ref<EnemyBController> eb;         ///< its body on the same object (found when empty)
    Ref<AudioSource> source;          ///< plays the bell (the "Canvas" object's, else the round's)
    AssetRef<AudioClip> ching;        ///< the bell of a kill
    float fadeInTime = 0.5f;          ///< the pulse's way to red
    float fadeOutTime = 1.0f;         ///< and back
    Color colorStart = Color::white;  ///< its colour at rest
    Color colorEnd = Color::red;      ///< its colour at the top of a pulse
    int dropBase = kDrop;             ///< coins a kill pays
    Ref<Money> mon;                   ///< the coin counter (the round context's)

    /// First frame: finds the coin counter and the bell's source.
    void Start() override;
    /// Each activation: full health, alive, its colour back to `colorStart`.
    void OnEnable() override;

    /// Damage while alive; at 0 or below it dies once and pays (see the class comment).
    void TakeDamageB(float amount);
    /// The kill's bookkeeping: the counter's pulse and 5k show, the lamp hidden,
    /// Money::roundMoney += dropBase, the object switched off.
    void Die();

    // --- HitReceiver --------------------------------------------------------------------------------
    /// Hit routing, the grenade: TakeDamageB.
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// It never reaches the player: nothing.
    void QuickDie(bool) override {}

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<TargetB>& r);

  private:
    void Tint(const Color& c);
    Sequence Pulse();
};

}  // namespace pb
