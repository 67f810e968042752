#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "round/SlowMoMeter.h"

namespace pb {

class Player;

/// The slow-motion meter of the sniper rifle's HUD. It fills at `chargeRate` per second of game
/// time (the save record's "chNew"); full is 0.99, which shows the ready glow and lets the
/// slow-motion button start a power zoom (Player.ZoomPressedDownPower). During a power zoom it
/// drains at `drainRate` per second with its hum (`CHSound`) and the screen effect on; at 0.05 it
/// empties and the power zoom ends.
///
/// `charge` is one value for the whole game (a shared static: the console's `statics`), back to 0
/// at every scene load, every activation of the meter and its start. A record whose "chNew" is
/// below the round start's minimum (0.02) charges at that minimum.
///
/// Fill and drain run in scaled game time: a paused game (time scale 0) holds the meter, and
/// during the power zoom's half speed the drain takes twice as long in real time.
class SlowMoScript : public SlowMoMeter {
  public:
    /// Full; the charge stops here.
    static constexpr float kFull = 0.99f;
    /// Below this while draining the meter empties and the power zoom ends.
    static constexpr float kEmpty = 0.05f;

    static float charge;  ///< 0..0.99, shared by the whole game

    bool activeS = false;               ///< a power zoom is draining the meter
    bool readyS = false;                ///< the meter is full
    Ref<Image> ButtonBar;               ///< the bar whose fill shows `charge`
    Ref<GameObject> readyAura;          ///< shown while full
    Ref<GameObject> readyWhite;         ///< shown while full
    float chargeRate = 0.02f;           ///< charge per second of game time ("chNew")
    float drainRate = 0.2f;             ///< charge per second while draining (set in the scene)
    Ref<GameObject> CHSound;            ///< the slow-motion hum, active while draining
    Ref<GameObject> scopeSCreenEffect;  ///< the screen effect of a power zoom
    Ref<Player> pl;                     ///< the player (empty: the round's player)

    /// `charge` = 0 and the rate from the save record.
    void OnEnable() override;
    /// `charge` = 0 again.
    void Start() override;
    /// Fill or drain, the bar, the end of a power zoom, the ready glow.
    void Update() override;

    /// Re-reads "chNew" into `chargeRate` and logs "updated charge rate" (the shop calls it after a
    /// charge level is bought).
    void UpdateChargeBar();

    bool IsReady() const override { return readyS; }
    bool IsDraining() const override { return activeS; }
    float Charge() const override { return charge; }
    void StartDraining() override { activeS = true; }
    void ResetForDeath() override;
    void SetSlowMoSound(bool on) override { Show(CHSound, on); }

    static void Fields(Reflect<SlowMoScript>& r);

  private:
    static void Show(const Ref<GameObject>& object, bool on);
    void ReadChargeRate();
    Player* ThePlayer();
};

}  // namespace pb
