/*
 * Runs a Detour crowd over one nav mesh, with each agent addressed by the slot Add returned.
 * Routes bypass the crowd's own path requests: SetPath writes the corridor and marks the target
 * valid, Update steers along it, and the getters read the result back from the agent record. The
 * methods that edit a live agent also reset the state derived from its old corridor, such as
 * corners. Slot numbers go straight to Detour, so pass only ones that Add returned and Remove has
 * not freed.
 */
#include "platform/nav/NavCrowdInternal.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cstring>

namespace pb {

namespace {

void Copy(float* to, const Vector3& v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
}

Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

std::unique_ptr<NavCrowd> NavCrowd::Create(NavMeshInstance& mesh, int capacity, float maxRadius,
                                           std::string& error) {
    std::unique_ptr<NavCrowd> self(new NavCrowd(mesh));
    self->crowd_ = dtAllocCrowd();
    // On failure the early return destroys self, whose destructor frees a crowd that was allocated
    // but not initialised.
    if (!self->crowd_ || !self->crowd_->init(capacity, maxRadius, mesh.mesh())) {
        error = "crowd set-up failed for " + std::to_string(capacity) + " agents";
        return nullptr;
    }
    self->capacity_ = capacity;
    self->maxRadius_ = maxRadius;
    // One avoidance set-up for everyone: a middle setting that keeps a hundred agents well
    // inside a millisecond a step.
    dtObstacleAvoidanceParams avoid;
    // Starts from the crowd's own defaults, so the fields not set below keep valid values.
    std::memcpy(&avoid, self->crowd_->getObstacleAvoidanceParams(0), sizeof(avoid));
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    self->crowd_->setObstacleAvoidanceParams(0, &avoid);
    return self;
}

NavCrowd::~NavCrowd() {
    // Detour ignores a null pointer here, which is what a failed allocation leaves.
    dtFreeCrowd(crowd_);
}

dtCrowdAgentParams NavCrowd::ToDetour(const AgentParams& p) const {
    dtCrowdAgentParams d;
    std::memset(&d, 0, sizeof(d));
    // Held to the radius the crowd was initialised with, so maxRadius_ must be set before the
    // first agent is converted.
    d.radius = std::clamp(p.radius, 0.0f, maxRadius_);
    d.height = std::max(p.height, 0.01f);
    d.maxAcceleration = std::max(p.maxAcceleration, 0.0f);
    d.maxSpeed = std::max(p.maxSpeed, 0.0f);
    // The floor keeps the ranges below above zero for a point-sized agent: radius 0.4 gives 3.2 m
    // and 12 m, radius 0 gives 0.4 m and 1.5 m.
    const float r = std::max(d.radius, 0.05f);
    d.collisionQueryRange = r * 8.0f;  // others further off than this are not steered round
    d.pathOptimizationRange = r * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // An agent with no speed neither dodges nor separates, so one that is meant to stand still is
    // not pushed about by its neighbours.
    if (p.avoid && d.maxSpeed > 0.0f) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

int NavCrowd::Add(const Vector3& pos, const AgentParams& params) {
    float p[3];
    Copy(p, pos);
    const dtCrowdAgentParams d = ToDetour(params);
    return crowd_->addAgent(p, &d);
}

void NavCrowd::Remove(int slot) {
    crowd_->removeAgent(slot);
}

void NavCrowd::SetParams(int slot, const AgentParams& params) {
    const dtCrowdAgentParams d = ToDetour(params);
    crowd_->updateAgentParameters(slot, &d);
}

void NavCrowd::Teleport(int slot, dtPolyRef ref, const Vector3& pos) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    float p[3];
    Copy(p, pos);
    ag->corridor.reset(ref, p);
    // The cached walls, neighbours and corners belong to the old place and would steer the agent
    // wrongly from the new one.
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, p);
    ag->desiredSpeed = 0;
    // A zero ref means no polygon was found; the agent is then marked invalid and Walking()
    // reports false.
    ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    crowd_->resetMoveTarget(slot);
}

void NavCrowd::SetPath(int slot, const Vector3& target, const std::vector<dtPolyRef>& polys, bool partial) {
    // An empty list leaves the current path as it is; it also keeps the index n - 1 below in
    // range.
    if (polys.empty()) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    float t[3];
    Copy(t, target);
    const int n = std::min(static_cast<int>(polys.size()), NavMeshInstance::kMaxPathPolys);
    ag->corridor.setCorridor(t, polys.data(), n);
    ag->boundary.reset();
    ag->partial = partial;
    // Taken from the last polygon kept, which is not the last one given when the list is longer
    // than kMaxPathPolys.
    ag->targetRef = polys[static_cast<std::size_t>(n) - 1];
    dtVcopy(ag->targetPos, t);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->ncorners = 0;
    // Marking the target valid here makes the crowd follow the corridor at once instead of
    // queueing a search of its own.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
}

void NavCrowd::ClearPath(int slot) {
    crowd_->resetMoveTarget(slot);
    // Keep the corridor on the polygon the agent stands on only.
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    // The corridor's target becomes the agent's own position, so with no corners left
    // RemainingEstimate() returns 0.
    ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    ag->ncorners = 0;
    ag->partial = false;
}

void NavCrowd::Hold(int slot, const Vector3& pos) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    float p[3];
    Copy(p, pos);
    if (ag->corridor.getPathCount() > 0) {
        // The corridor slides along the mesh towards p and may stop short at an edge, so the
        // position is read back from it rather than copied from pos.
        ag->corridor.movePosition(p, mesh_.query(), &mesh_.filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
}

Vector3 NavCrowd::Position(int slot) const {
    return FromDetour(crowd_->getAgent(slot)->npos);
}

Vector3 NavCrowd::Velocity(int slot) const {
    return FromDetour(crowd_->getAgent(slot)->vel);
}

void NavCrowd::SetVelocity(int slot, const Vector3& v) {
    Copy(crowd_->getEditableAgent(slot)->vel, v);
}

dtPolyRef NavCrowd::Polygon(int slot) const {
    return crowd_->getAgent(slot)->corridor.getFirstPoly();
}

Vector3 NavCrowd::Target(int slot) const {
    return FromDetour(crowd_->getAgent(slot)->corridor.getTarget());
}

bool NavCrowd::Walking(int slot) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

std::vector<dtPolyRef> NavCrowd::PathPolys(int slot) const {
    const dtPathCorridor& c = crowd_->getAgent(slot)->corridor;
    return {c.getPath(), c.getPath() + c.getPathCount()};
}

float NavCrowd::RemainingEstimate(int slot) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    const float* target = ag->corridor.getTarget();
    // Without corners the straight line to the target is the only measure at hand.
    if (ag->ncorners == 0) return dtVdist(ag->npos, target);
    float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i)
        d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    // The corner list may stop before the goal; the rest is then added as a straight line. With
    // corners 3 m and a further 4 m along, and the target 6 m past the last one, the result is 13.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(&ag->cornerVerts[(ag->ncorners - 1) * 3], target);
    return d;
}

void NavCrowd::Update(float dt) {
    crowd_->update(dt, nullptr);
}

}  // namespace pb
