#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace pb {

/// The grenade launcher's keeper as the folders below it see it: the launcher's heat, its impact
/// shake and hit marker, the end of the bonus launcher, and the army-chicken event's displays. The
/// army-chicken controller (`ArmyBarrelChickController`, src/boss) implements it; one per level
/// scene is live (`Live()`, its shared instance), from its creation until it is destroyed.
class LauncherEvent : public Behaviour {
  public:
    /// The launcher is overheated: a shot only clicks.
    virtual bool Overheated() const = 0;
    /// The boss level (grenades fly harder; no army chicken comes).
    virtual bool BossLevel() const = 0;
    /// A grenade went off at `bomb` (world): close to the player it heats the launcher.
    virtual void CompareBombDistToPlayer(const Vector3& bomb) = 0;
    /// The shake of a grenade's impact.
    virtual void DoShake() = 0;
    /// The red hit marker of a blast that hurt something.
    virtual void SendHitHair() = 0;
    /// The launcher's handle sound; `overheated`: the click of an overheated launcher.
    virtual void PlayHandleSound(bool overheated) = 0;
    /// The bonus launcher's last grenade left: the player's own weapon comes back.
    virtual void StopBonusGL() = 0;
    /// After a revive: with three parts held and no hand-over running, the hand-over starts.
    virtual void CheckIfCanBonusGun() = 0;
    /// A wave of a level was completed, or endless mode started: an army chicken may come soon.
    virtual void TriggerDelay() = 0;
    /// Shows (the revive) or hides (the win sequence, the death) the event's displays: the
    /// grenade display while the bonus launcher is in hand, else the part display. Outside the
    /// event (the launcher chosen, the boss level) nothing shows.
    virtual void ShowIndicators(bool on) = 0;

    /// The live controller of the scene, or null when the scene has none (callers skip).
    static LauncherEvent* Live();

  protected:
    /// The implementation joins at its creation and leaves when it is destroyed.
    void JoinAsLive();
    void LeaveAsLive();
};

}  // namespace pb
