/*
 * Times how long the heaviest body stays slow, then puts all the bodies to sleep together; every
 * early exit except the last one clears the time.
 */
#include "platform/physics/RagdollRest.h"

#include "platform/physics/Rigidbody.h"

namespace pb {

bool RagdollRest::Watch(const std::vector<Ref<Rigidbody>>& bodies, float dt) {
    Rigidbody* main = nullptr;
    bool asleep = true;
    for (const auto& ref : bodies) {
        Rigidbody* b = ref.get();
        if (!b) continue;
        if (b->isKinematic) {
            still_ = 0;
            return false;
        }
        // Among equally heavy bodies the first in the list stays the main one.
        if (!main || b->mass > main->mass) main = b;
        asleep = asleep && b->IsSleeping();
    }
    if (!main || asleep) {
        still_ = 0;
        return false;
    }
    if (main->velocity.magnitude() >= kStillSpeed || main->angularVelocity.magnitude() >= kStillSpin) {
        still_ = 0;
        return false;
    }
    // Two calls of 0.25 s reach kStillFor.
    still_ += dt;
    if (still_ < kStillFor) return false;
    for (const auto& ref : bodies)
        if (ref) ref->Sleep();
    still_ = 0;
    return true;
}

}  // namespace pb
