/*
 * Forwards the agent's calls to the navigation system, passing itself along, and falls back to a
 * neutral result when no system is available. The simulation's state lives over there; only the
 * flags cleared in ResetPath are changed here.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavSystem.h"

namespace pb {

void NavMeshAgent::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<NavSystem>().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) s->RemoveAgent(this);
}

void NavMeshAgent::OnDestroy() {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) s->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) return s->SetDestination(*this, target);
    return false;
}

float NavMeshAgent::remainingDistance() const {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) return s->RemainingDistance(*this);
    return 0.0f;
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) return s->PathCorners(*this);
    return {};
}

Vector3 NavMeshAgent::velocity() const {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) return s->Velocity(*this);
    return Vector3::zero;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (Engine* e = Engine::Current()) return e->System<NavSystem>().Warp(*this, position);
    return false;
}

void NavMeshAgent::ResetPath() {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) s->ResetPath(*this);
    // Cleared even without a system, so that a destination waiting for the agent to join the mesh
    // is dropped as well and cannot start it moving later.
    hasPath_ = false;
    wantsDestination_ = false;
}

Vector3 NavMeshAgent::nextPosition() const {
    if (NavSystem* s = Engine::CurrentSystem<NavSystem>()) return s->Position(*this);
    // With no simulation to ask, the Transform is the one position there is.
    return transform().position();
}

}  // namespace pb
