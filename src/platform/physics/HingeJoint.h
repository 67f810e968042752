#pragma once
#include "platform/physics/Joint.h"

namespace pb {

/// A hinge: the bodies keep the anchor point together and may only turn about `axis`; with
/// useLimits the angle from the rest pose stays within [minAngle, maxAngle] degrees.
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    float minAngle = -90.0f;  ///< degrees
    float maxAngle = 90.0f;   ///< degrees

    /// Reflected fields.
    static void Fields(Reflect<HingeJoint>& r) {
        r.Base<Joint>()
            .Field("useLimits", &HingeJoint::useLimits)
            .Field("minAngle", &HingeJoint::minAngle)
            .Field("maxAngle", &HingeJoint::maxAngle);
    }
};

}  // namespace pb
