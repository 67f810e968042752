#include "platform/physics/Ragdoll.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

void Ragdoll::SetRagdoll(bool on) {
    simulated = on;
    Apply();
}

void Ragdoll::OnEnable() {
    Apply();
}

void Ragdoll::Apply() {
    // Turning simulated, each body keeps the speed its animation was moving it at; the physics world
    // takes the pose from the transforms at the next step.
    for (Rigidbody* rb : GetComponentsInChildren<Rigidbody>(true)) {
        if (simulated && rb->isKinematic) {
            rb->velocity = rb->kinematicVelocity();
            rb->angularVelocity = rb->kinematicAngularVelocity();
        }
        rb->isKinematic = !simulated;
    }
    if (disableAnimator)
        if (auto* animator = dynamic_cast<Behaviour*>(gameObject()->GetComponentByName("Animator")))
            animator->SetEnabled(!simulated);
}

}  // namespace pb
