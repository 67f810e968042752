#pragma once
#include "platform/physics/Joint.h"

namespace pb {

/// A ball joint with limits, for ragdoll limbs: the connected bodies keep the anchor point together;
/// turning about `axis` (twist) is limited to ±twistLimit, and swinging away from it to swing1Limit
/// about `swingAxis` and swing2Limit about the third axis (axis × swingAxis). Degrees.
class CharacterJoint : public Joint {
  public:
    Vector3 swingAxis = Vector3::up;  ///< local; made perpendicular to `axis`
    float twistLimit = 20.0f;         ///< degrees either way about `axis`
    float swing1Limit = 40.0f;        ///< degrees either way about `swingAxis`
    float swing2Limit = 40.0f;        ///< degrees either way about axis × swingAxis

    /// Reflected fields.
    static void Fields(Reflect<CharacterJoint>& r) {
        r.Base<Joint>()
            .Field("swingAxis", &CharacterJoint::swingAxis)
            .Field("twistLimit", &CharacterJoint::twistLimit)
            .Field("swing1Limit", &CharacterJoint::swing1Limit)
            .Field("swing2Limit", &CharacterJoint::swing2Limit);
    }
};

}  // namespace pb
