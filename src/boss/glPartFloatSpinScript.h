#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

class ArmyBarrelChickController;

/// A launcher part dropped by an army chicken: it turns to the camera and flies to the part
/// display (the object tagged "glPartScreen"; a display on the HUD is aimed at through the camera,
/// 1.5 m in front of it), then tells the event and removes itself.
class glPartFloatSpinScript : public Behaviour {
  public:
    /// How close counts as arrived, and how far in front of the camera a HUD target lies.
    static constexpr float kArrived = 0.05f;
    static constexpr float kHudDepth = 1.5f;

    Ref<GameObject> screenTarget;         ///< the part display (looked up by tag when empty)
    Ref<ArmyBarrelChickController> abcc;  ///< the event (empty: the scene's live one)
    float moveSpeed = 8;                  ///< units a second
    float spin = 360;                     ///< degrees a second about its up axis, for the look

    void Start() override;
    /// Faces the camera (level turn).
    void OnEnable() override;
    void Update() override;

    /// Where it flies now (world).
    Vector3 TargetPoint() const;

    static void Fields(Reflect<glPartFloatSpinScript>& r);
};

}  // namespace pb
