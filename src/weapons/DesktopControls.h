#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class GameObject;
class GunSG;
class GyroControl;
class Player;
class WaveSpawner;
class calibrateButtonScript;

/// The desktop's keys, mouse buttons and gamepad buttons on the game's own on-screen operations: the
/// "Fire" binding presses and releases the fire button (Player.FirePress / FireRelease), "Calibrate" presses
/// the calibrate button (calibrateButtonScript.Cali). A binding presses its button only while that button
/// could be pressed on screen: the game is running (time scale above 0) and the button is shown (when the
/// scene names it); calibrating also needs gyroscope aiming on. Releases always go through.
///
/// "DoubleShot" presses and releases the shotgun's double-shot button (GunSG.DoubleShot / DoubleShotUp),
/// only while the shotgun is in hand (`Player.gunType` 2). "Scope" holds the sniper rifle's scope button
/// (Player.ZoomPressedDownNormal / ZoomPressedUpNormal) and "SlowMotion" presses its slow-motion button
/// (Player.ZoomPressedDownPower), only while the rifle is in hand (`gunType` 1). "ChickenBomb" and
/// "FreezeBomb" click the two bomb buttons, only while the scene names them and they are shown.
///
/// The left mouse button fires only in gyroscope aiming, where the cursor is captured (mouse bindings count
/// only then); with touch aiming the free cursor drags the touch area instead. The cursor is captured while
/// gyroscope aiming is on during play (the round has started, the game is not paused, the player is alive)
/// and freed otherwise, so menus, the pause and the end of the round can be clicked.
/// Empty references are looked up in the scene when it starts.
class DesktopControls : public Behaviour {
  public:
    Ref<Player> player;                    ///< gets the fire presses
    Ref<calibrateButtonScript> calibrate;  ///< gets the calibrate presses
    Ref<GyroControl> gyro;                 ///< gyroscope aiming: on = enabled
    Ref<WaveSpawner> round;                ///< the round controller: play has started = `playtime`
    Ref<GameObject> fireButton;            ///< the on-screen fire button (empty: always pressable)
    Ref<GameObject> calibrateButton;       ///< the on-screen calibrate button (empty: always pressable)
    Ref<GameObject>
        doubleShotButton;         ///< the on-screen double-shot button (empty: pressable with the shotgun)
    Ref<GameObject> scopeButton;  ///< the rifle's scope button (empty: pressable with the rifle)
    Ref<GameObject> slowMotionButton;   ///< the rifle's slow-motion button (empty: pressable with the rifle)
    Ref<GameObject> chickenBombButton;  ///< the chicken-bomb button ("ChickenBomb" clicks it while shown)
    Ref<GameObject> freezeBombButton;   ///< the freeze-bomb button ("FreezeBomb" clicks it while shown)

    /// Fills the empty references from the scene.
    void Start() override;
    /// Presses and releases, and the cursor capture.
    void Update() override;
    /// Lets go of the fire button and frees the cursor.
    void OnDisable() override;

    /// Whether the cursor should be captured now (see the class comment).
    bool WantsCapture() const;

    static void Fields(Reflect<DesktopControls>& r);

  protected:
    /// The fire button's press: Player.FirePress (a seam for tests).
    virtual void PressFire();
    /// The fire button's release: Player.FireRelease.
    virtual void ReleaseFire();
    /// The scope button's press and release, the slow-motion button's press (Player's zoom operations).
    virtual void PressScope();
    virtual void ReleaseScope();
    virtual void PressSlowMotion();

  private:
    GunSG* ShotgunInHand() const;
    bool RifleInHand() const;
    void UpdateRifle(bool running);
    static void ClickBomb(const Ref<GameObject>& button, const char* operation);

    bool firing_ = false;        ///< FirePress sent, FireRelease not yet
    Ref<GunSG> doubleShotHeld_;  ///< the shotgun a DoubleShot press went to, until its release
    bool scoping_ = false;       ///< the scope press sent, its release not yet
};

}  // namespace pb
