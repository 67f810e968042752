#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace pb {

/// The gun's kick: each shot snaps the gun model `kickBack` metres back along its own z and
/// `kickPitch` degrees muzzle-up, and the model eases back to where it rests over
/// `returnSeconds` of game time (so slow motion slows the recoil with the shots).
///
/// A shot restarts the ease from the full kick instead of adding to it, so a long burst never
/// pushes the gun further than one kick, and the model is put back exactly at its rest pose once
/// the ease has run out: no drift. The rest pose is taken at the first kick after the model was
/// last at rest, so whoever places the gun between bursts keeps that placement.
class GunKick : public Behaviour {
  public:
    float kickBack = 0.045f;      ///< metres the model moves back at a shot
    float kickPitch = 2.0f;       ///< degrees the muzzle tips up at a shot
    float returnSeconds = 0.14f;  ///< game-time seconds from the full kick back to rest
    Ref<GameObject> model;        ///< the object that kicks (empty: this object)

    /// One shot's kick, from now.
    void Kick();
    /// The share of the full kick shown now: 1 right after a shot, easing to 0.
    float Amount() const;
    /// Whether the model is away from its rest pose.
    bool kicking() const { return kicking_; }
    /// The model's rest pose (local to its parent) while kicking or after the last kick.
    const Vector3& restPosition() const { return restPosition_; }
    /// The model's rest rotation (local to its parent).
    const Quaternion& restRotation() const { return restRotation_; }

    /// Eases the kick back and places the model.
    void LateUpdate() override;
    /// A gun put away mid-kick is put back at rest.
    void OnDisable() override;

    /// Reflected fields and Kick.
    static void Fields(Reflect<GunKick>& r);

  private:
    Transform* Target();
    void Place();
    void Rest();

    bool kicking_ = false;
    float elapsed_ = 0;
    Vector3 restPosition_;
    Quaternion restRotation_ = Quaternion::identity;
};

}  // namespace pb
