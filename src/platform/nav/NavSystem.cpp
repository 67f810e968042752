/*
 * Turns the registered sources into a mesh, keeps a crowd of agents on it and copies the crowd's
 * results to their Transforms. Build takes the mesh from memory, disk or the builder, then puts
 * each agent back through Place and PathTo; Run corrects moved agents, sets speeds, steps the
 * crowd and writes back. An agent's crowdIndex_ is its crowd slot, or -1 when it is not walking,
 * and a slot of 0 or more requires a live crowd_. The crowd points into the mesh, so it is dropped
 * first. Place clears an agent's path, so callers copy the destination beforehand and path again
 * afterwards.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavCrowdInternal.h"
#include "platform/nav/NavGeometryInternal.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilderInternal.h"
#include "platform/nav/NavMeshCacheInternal.h"
#include "platform/nav/NavMeshInstanceInternal.h"
#include "platform/nav/NavMeshSource.h"

namespace pb {

namespace {

// The crowd's first size: room for every chicken a level has running at once. Several of the
// crowd's steps walk every slot, used or not, each frame, so a roomier start costs every frame;
// a crowd that fills up doubles (JoinCrowd).
constexpr int kInitialCrowdCapacity = 64;
// Below this speed (m/s) an agent counts as standing still: no avoidance steering.
constexpr float kRestSpeed = 1e-3f;
// Within this many radii of the end of its path an agent stops steering round others.
constexpr float kNearGoalRadii = 4.0f;

// Two decimals per axis. Very large floats can need more than 96 characters; snprintf then cuts
// the text short instead of writing past the buffer.
std::string Describe(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

std::string PathOf(const NavMeshAgent& agent) {
    return agent.gameObject() ? agent.gameObject()->Path() : std::string("?");
}

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. An empty
// list or a single corner gives 0.
float PathLength(const std::vector<Vector3>& corners) {
    float d = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

// The speed is passed in rather than read from the agent because Run hands over a braked or zero
// speed. Avoidance goes off at or below kRestSpeed whatever the caller asks for.
NavCrowd::AgentParams ParamsOf(const NavMeshAgent& a, float speed, bool avoid = true) {
    NavCrowd::AgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.maxSpeed = speed;
    p.maxAcceleration = a.acceleration;
    p.avoid = avoid && speed > kRestSpeed;
    return p;
}

// Replaces a bad setting by its default, with one log line.
void Check(float& value, float fallback, const char* name, bool zeroAllowed = false) {
    // NaN and infinity fail isfinite, and negatives fail both comparisons. Zero passes only where
    // the caller allows it: an agentRadius of 0 is kept, a cellSize of 0 becomes 0.15.
    if (std::isfinite(value) && (value > 0.0f || (zeroAllowed && value == 0.0f))) return;
    Log::Warning(std::string("nav mesh: setting ") + name + " = " + std::to_string(value) +
                 " is not usable; using " + std::to_string(fallback));
    value = fallback;
}

}  // namespace

NavSystem::NavSystem() = default;

NavSystem::~NavSystem() {
    // The engine destroys every object (so every agent has left) before its systems.
    crowd_.reset();  // before the mesh it points into
    mesh_.reset();
}

// --- Settings and queries ---------------------------------------------------------------------

void NavSystem::SetSettings(const NavMeshSettings& settings) {
    // A default-constructed struct supplies the fallback values, so they stay in step with the
    // header.
    const NavMeshSettings d;
    NavMeshSettings s = settings;
    Check(s.agentRadius, d.agentRadius, "agentRadius", true);
    Check(s.agentHeight, d.agentHeight, "agentHeight");
    Check(s.maxClimb, d.maxClimb, "maxClimb", true);
    Check(s.maxSlope, d.maxSlope, "maxSlope");
    // Keeps the slope below vertical: 120 becomes 89.9 without a log line.
    if (s.maxSlope >= 90.0f) s.maxSlope = 89.9f;
    Check(s.cellSize, d.cellSize, "cellSize");
    Check(s.cellHeight, d.cellHeight, "cellHeight");
    Check(s.diskCacheMinMs, d.diskCacheMinMs, "diskCacheMinMs", true);
    for (int i = 0; i < 3; ++i) {
        Check(s.agentSnapExtents[i], d.agentSnapExtents[i], "agentSnapExtents");
        Check(s.destinationSnapExtents[i], d.destinationSnapExtents[i], "destinationSnapExtents");
    }
    // The present mesh stays as it is, but Place, PathTo and CalculatePath read the snap extents
    // from here at each call.
    settings_ = s;
}

bool NavSystem::SamplePosition(const Vector3& point, float maxDistance, Vector3& out) const {
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negatives.
    if (!mesh_ || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    Vector3 p;
    if (!mesh_->Nearest(point, {maxDistance, maxDistance, maxDistance}, p)) return false;
    // Nearest searches a cube, whose corners lie farther away than maxDistance. With a limit of 1,
    // a hit offset by (0.9, 0, 0.9) is inside the cube but about 1.27 away, so it is refused.
    if (Vector3::Distance(p, point) > maxDistance) return false;
    out = p;
    return true;
}

bool NavSystem::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!mesh_) return false;
    Vector3 start, end, reached;
    const dtPolyRef startRef = mesh_->Nearest(from, settings_.agentSnapExtents, start);
    const dtPolyRef endRef = mesh_->Nearest(to, settings_.destinationSnapExtents, end);
    if (!startRef || !endRef) return false;
    std::vector<dtPolyRef> polys;
    bool partial = false;
    if (!mesh_->FindPolys(startRef, start, endRef, end, polys, reached, partial)) return false;
    // Corners run to the point actually reached. A partial path therefore still fills the list
    // although the call returns false.
    mesh_->Corners(start, reached, polys, corners);
    return !partial && !corners.empty();
}

const std::vector<Vector3>& NavSystem::DebugTriangles() {
    if (!mesh_) {
        debugTriangles_.clear();
    } else if (!debugTrianglesValid_) {
        // Extracted on first request and reused until Build or OnSceneUnloaded clears the flag.
        // The caller gets a reference, so its contents change with a later call after a rebuild.
        debugTriangles_ = mesh_->Triangles();
        debugTrianglesValid_ = true;
    }
    return debugTriangles_;
}

int NavSystem::crowdCapacity() const {
    return crowd_ ? crowd_->capacity() : 0;
}

// --- Building ---------------------------------------------------------------------------------

bool NavSystem::Build() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto msSince = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    // Cleared before the outcome is known, so a failed build is not retried every frame; it takes
    // a scene unload or another explicit call.
    buildPending_ = false;

    // Where every simulated agent stands, to put it back on the new mesh.
    std::vector<Vector3> where(agents_.size());
    // Must run while the old crowd exists, since positions come from it. An agent outside the
    // crowd is taken from its Transform.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        where[i] = a.crowdIndex_ >= 0 ? crowd_->Position(a.crowdIndex_) : a.transform().position();
        // A path in progress becomes a pending destination, to be searched again on the new mesh.
        // A destination already pending is left alone.
        if (a.crowdIndex_ >= 0 && a.hasPath_) a.wantsDestination_ = true;
        a.crowdIndex_ = -1;
        a.hasPath_ = false;
    }
    // Keeps any growth from JoinCrowd: a crowd that had doubled to 128 starts again at 128, not
    // 64.
    const int capacity = std::max(kInitialCrowdCapacity, crowd_ ? crowd_->capacity() : 0);
    crowd_.reset();
    mesh_.reset();
    debugTrianglesValid_ = false;

    NavGeometry geometry;
    for (NavMeshSource* s : sources_)
        geometry.Add(*s);
    lastBuild_ = {};
    lastBuild_.sources = geometry.sources;
    // The hash covers geometry and settings together and is the key for both caches.
    lastBuild_.hash = geometry.Hash(settings_);

    std::string error;
    NavMeshCache::Bytes bytes = NavMeshCache::FindInMemory(lastBuild_.hash);
    lastBuild_.origin = NavMeshBuildInfo::Origin::MemoryCache;
    if (bytes) mesh_ = NavMeshInstance::Load(*bytes, error);
    // Also reached when bytes were found in memory but did not load, so the disk is tried next and
    // then a full build.
    if (!mesh_) {
        bytes = NavMeshCache::FindOnDisk(lastBuild_.hash);
        lastBuild_.origin = NavMeshBuildInfo::Origin::DiskCache;
        if (bytes) {
            mesh_ = NavMeshInstance::Load(*bytes, error);
            if (!mesh_)
                Log::Warning("nav mesh: cache file " + NavMeshCache::PathFor(lastBuild_.hash).string() +
                             " did not load (" + error + "); rebuilding");
        }
    }
    if (!mesh_) {
        lastBuild_.origin = NavMeshBuildInfo::Origin::Built;
        const auto buildStart = Clock::now();
        auto built = NavMeshBuilder::Build(geometry, settings_, error);
        const double buildMs = msSince(buildStart);
        if (built.empty()) {
            Log::Warning("nav mesh: not built from " + std::to_string(geometry.sources) +
                         " source(s): " + error);
        } else {
            bytes = std::make_shared<const std::vector<unsigned char>>(std::move(built));
            mesh_ = NavMeshInstance::Load(*bytes, error);
            if (!mesh_) Log::Error("nav mesh: the built mesh did not load: " + error);
            // Only the builder's own time counts, not hashing or cache lookups. At the default
            // threshold of 20 ms, a 12 ms build stays in memory only.
            if (mesh_ && buildMs > settings_.diskCacheMinMs)
                NavMeshCache::StoreOnDisk(lastBuild_.hash, *bytes);
        }
    }
    // Bytes that came from disk are stored here too, so the next build with the same hash finds
    // them in memory.
    if (mesh_ && bytes) NavMeshCache::StoreInMemory(lastBuild_.hash, bytes);

    if (mesh_) {
        // The crowd is created with an upper bound on agent radius. With agentRadius 0.4 the bound
        // is max(1.0, 0.8) = 1.0; an agent of radius 1.5 raises it to 1.5.
        float maxRadius = std::max(1.0f, settings_.agentRadius * 2.0f);
        for (NavMeshAgent* a : agents_)
            maxRadius = std::max(maxRadius, a->radius);
        crowd_ = NavCrowd::Create(*mesh_, capacity, maxRadius, error);
        if (!crowd_) {
            Log::Error("nav mesh: " + error);
            // Without a crowd the mesh is dropped as well, so isBuilt reports false and the build
            // counts as failed.
            mesh_.reset();
        }
    }
    // Agents stay registered without a slot and keep their pending destinations for the next
    // build.
    if (!mesh_) {
        lastBuild_.origin = NavMeshBuildInfo::Origin::None;
        lastBuild_.milliseconds = msSince(start);
        return false;
    }
    ++buildCount_;
    lastBuild_.ok = true;
    lastBuild_.polygons = mesh_->polygonCount();

    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        // Copied first because a successful Place clears wantsDestination_.
        const bool wanted = a.wantsDestination_;
        const Vector3 dest = a.destination_;
        // On failure the agent stays registered and its pending destination is kept, so a later
        // build tries again from its Transform.
        if (!Place(a, where[i])) {
            WarnOffMesh(a, "was enabled");
            continue;
        }
        if (wanted) PathTo(a, dest);
    }
    lastBuild_.milliseconds = msSince(start);
    return true;
}

void NavSystem::OnSceneUnloaded() {
    // Agents still registered turn their paths into pending destinations. Slots are cleared before
    // the crowd goes, so none refers to a crowd that no longer exists.
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ >= 0 && a->hasPath_) a->wantsDestination_ = true;
        a->crowdIndex_ = -1;
        a->hasPath_ = false;
    }
    crowd_.reset();
    mesh_.reset();
    debugTrianglesValid_ = false;
    buildPending_ = true;
}

// --- The frame --------------------------------------------------------------------------------

void NavSystem::Run(SystemPhase phase, float dt) {
    if (phase != SystemPhase::PreUpdate) return;
    // With no sources the flag stays set, so the build waits for the frame in which the first one
    // is registered.
    if (buildPending_ && !sources_.empty()) Build();
    if (!crowd_) return;

    for (NavMeshAgent* agent : agents_) {
        NavMeshAgent& a = *agent;
        if (a.crowdIndex_ < 0) continue;
        // WriteTransform and Place record the change count after their own writes, so a different
        // count means something else touched the Transform. With updatePosition off, the Transform
        // does not steer the crowd.
        if (a.updatePosition && a.transform().changeCount() != a.writtenChange_) {
            // Moved by other code: carry on from the new spot.
            const bool had = a.hasPath_;
            const Vector3 dest = a.destination_;
            if (!Place(a, a.transform().position())) {
                WarnOffMesh(a, "was moved off the mesh");
                continue;
            }
            if (had) PathTo(a, dest);
        }
        float allowed = std::max(a.speed, 0.0f);
        bool avoid = true;
        if (a.isStopped) {
            if (!a.stoppedHeld_) {
                // The spot is taken once, in the first stopped frame, and reused until isStopped
                // is cleared, so a stopped agent does not creep.
                a.heldPosition_ = crowd_->Position(a.crowdIndex_);
                a.stoppedHeld_ = true;
                crowd_->Hold(a.crowdIndex_, a.heldPosition_);
            }
            allowed = 0.0f;
        } else {
            a.stoppedHeld_ = false;
            if (a.hasPath_) {
                // Brake so as to come to rest at the stopping distance: v² = 2·a·(distance left).
                const float remaining = crowd_->RemainingEstimate(a.crowdIndex_);
                const float left = remaining - std::max(a.stoppingDistance, 0.0f);
                // With acceleration 8, 1.5 m remaining and a stopping distance of 0.5, left is 1
                // and the limit is sqrt(2 * 8 * 1) = 4 m/s. Inside the stopping distance left is
                // clamped to 0, which also keeps the root real.
                const float brake = std::sqrt(2.0f * std::max(a.acceleration, 0.0f) * std::max(left, 0.0f));
                allowed = std::min(allowed, brake);
                // Close to the end, steering round others makes an agent hang back short of a goal
                // next to a wall or another agent; pushing apart still keeps them from overlapping.
                if (remaining < kNearGoalRadii * std::max(a.radius, 0.1f)) avoid = false;
            }
        }
        if (allowed < kRestSpeed) allowed = 0.0f;
        // Sent every frame, so changes to an agent's radius, height or acceleration reach the
        // crowd without a separate call.
        crowd_->SetParams(a.crowdIndex_, ParamsOf(a, allowed, avoid));
    }

    // At zero dt the crowd does not step, but moved agents are still placed and positions still
    // written.
    if (dt > 0.0f) crowd_->Update(dt);

    for (NavMeshAgent* agent : agents_) {
        NavMeshAgent& a = *agent;
        if (a.crowdIndex_ < 0) continue;
        // Held again after the step, before the Transform is written, so that movement during
        // Update does not shift a stopped agent.
        if (a.stoppedHeld_) crowd_->Hold(a.crowdIndex_, a.heldPosition_);
        WriteTransform(a, dt);
    }
}

void NavSystem::WriteTransform(NavMeshAgent& a, float dt) {
    Transform& t = a.transform();
    if (a.updatePosition) {
        const Vector3 p = crowd_->Position(a.crowdIndex_);
        // Skips the write when nothing moved, so an agent at rest does not touch its Transform.
        if (p != t.position()) t.SetPosition(p);
    }
    if (a.updateRotation && dt > 0.0f) {
        Vector3 v = crowd_->Velocity(a.crowdIndex_);
        // Only the horizontal direction counts, so walking up a slope does not tilt the agent.
        v.y = 0.0f;
        // The limit is on the squared speed: 1e-4 means 0.01 m/s. Below that the direction is
        // mostly noise and the agent keeps its facing.
        if (v.sqrMagnitude() > 1e-4f) {
            const Quaternion want = Quaternion::LookRotation(v);
            const Quaternion now = t.rotation();
            if (now != want)
                t.SetRotation(Quaternion::RotateTowards(now, want, std::max(a.angularSpeed, 0.0f) * dt));
        }
    }
    // Must come after both writes, or Run would take them for a move by other code in the next
    // frame.
    a.writtenChange_ = t.changeCount();
}

// --- Sources ----------------------------------------------------------------------------------

void NavSystem::AddSource(NavMeshSource* source) {
    // A source enabled twice is listed once, so its geometry is not added twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void NavSystem::RemoveSource(NavMeshSource* source) {
    std::erase(sources_, source);
}

// --- Agents -----------------------------------------------------------------------------------

void NavSystem::AddAgent(NavMeshAgent* agent) {
    NavMeshAgent& a = *agent;
    if (a.registered_) return;
    agents_.push_back(agent);
    a.registered_ = true;
    // The starting count for Run's check for moves by other code.
    a.writtenChange_ = a.transform().changeCount();
    if (!mesh_) return;  // joins when the mesh is built
    const bool wanted = a.wantsDestination_;
    const Vector3 dest = a.destination_;
    if (!Place(a, a.transform().position())) {
        WarnOffMesh(a, "was enabled");
        return;
    }
    if (wanted) PathTo(a, dest);
}

// Forgets path and pending destination alike, so an agent added again later starts without a goal.
// The list holds plain pointers, so an agent must leave before it is destroyed.
void NavSystem::RemoveAgent(NavMeshAgent* agent) {
    NavMeshAgent& a = *agent;
    if (!a.registered_) return;
    LeaveCrowd(a);
    std::erase(agents_, agent);
    a.registered_ = false;
    a.hasPath_ = false;
    a.pathPartial_ = false;
    a.wantsDestination_ = false;
    a.stoppedHeld_ = false;
}

// Snaps the agent to the mesh near `where` and gives it a slot, or moves the slot it has. Success
// clears path, pending destination and hold; when no mesh is in reach, the agent leaves the crowd
// but its pending destination survives.
bool NavSystem::Place(NavMeshAgent& a, const Vector3& where) {
    if (!crowd_) return false;
    Vector3 snapped;
    const dtPolyRef ref = mesh_->Nearest(where, settings_.agentSnapExtents, snapped);
    if (!ref) {
        LeaveCrowd(a);
        return false;
    }
    if (a.crowdIndex_ < 0) {
        if (!JoinCrowd(a, snapped)) return false;
    } else {
        crowd_->Teleport(a.crowdIndex_, ref, snapped);
    }
    a.hasPath_ = false;
    a.pathPartial_ = false;
    a.wantsDestination_ = false;
    a.stoppedHeld_ = false;
    a.warnedOffMesh_ = false;
    Transform& t = a.transform();
    // With updatePosition off the Transform stays put and only the crowd knows the snapped spot.
    if (a.updatePosition && snapped != t.position()) t.SetPosition(snapped);
    a.writtenChange_ = t.changeCount();
    return true;
}

bool NavSystem::JoinCrowd(NavMeshAgent& a, const Vector3& snapped) {
    const NavCrowd::AgentParams params = ParamsOf(a, a.speed);
    int slot = crowd_->Add(snapped, params);
    if (slot < 0) {
        // Doubles the room, 64 to 128 for example. The newcomer has no slot yet, so RebuildCrowd
        // moves only the others, and it is added afterwards.
        const int grown = crowd_->capacity() * 2;
        Log::Info("nav mesh: crowd full at " + std::to_string(crowd_->capacity()) + " agents; growing to " +
                  std::to_string(grown));
        RebuildCrowd(grown);
        if (!crowd_) return false;
        slot = crowd_->Add(snapped, params);
    }
    if (slot < 0) {
        Log::Error("nav mesh: no room in the crowd for " + PathOf(a));
        return false;
    }
    // A slot that the crowd does not report as walking is given back, so crowdIndex_ is set only
    // for agents that can move.
    if (!crowd_->Walking(slot)) {
        crowd_->Remove(slot);
        return false;
    }
    a.crowdIndex_ = slot;
    return true;
}

// Also works for an agent without a slot. wantsDestination_ is left alone, so callers that want it
// gone clear it themselves.
void NavSystem::LeaveCrowd(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->Remove(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.hasPath_ = false;
    a.pathPartial_ = false;
    a.stoppedHeld_ = false;
}

// Replaces the crowd with one of the given capacity on the same mesh. Slot numbers may change, so
// each agent joins anew, then gets its velocity back and a fresh path search.
void NavSystem::RebuildCrowd(int capacity) {
    struct Saved {
        NavMeshAgent* agent;
        Vector3 position;
        Vector3 velocity;
        bool path;
    };
    // Everything needed is copied out before the old crowd is destroyed.
    std::vector<Saved> saved;
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0)
            saved.push_back(
                {a, crowd_->Position(a->crowdIndex_), crowd_->Velocity(a->crowdIndex_), a->hasPath_});
    const float maxRadius = crowd_->maxRadius();
    crowd_.reset();
    std::string error;
    crowd_ = NavCrowd::Create(*mesh_, capacity, maxRadius, error);
    if (!crowd_) Log::Error("nav mesh: " + error);
    for (const Saved& s : saved) {
        NavMeshAgent& a = *s.agent;
        a.crowdIndex_ = -1;
        a.hasPath_ = false;
        // If the new crowd could not be made, each saved agent still ends with slot -1 and no
        // path.
        if (!crowd_ || !JoinCrowd(a, s.position)) continue;
        crowd_->SetVelocity(a.crowdIndex_, s.velocity);
        if (s.path) PathTo(a, a.destination_);
    }
}

// Each failure returns before anything is changed, so an agent whose new target cannot be reached
// by a search keeps following its old path.
bool NavSystem::PathTo(NavMeshAgent& a, const Vector3& target) {
    if (a.crowdIndex_ < 0) return false;
    Vector3 end, reached;
    const dtPolyRef endRef = mesh_->Nearest(target, settings_.destinationSnapExtents, end);
    if (!endRef) return false;
    std::vector<dtPolyRef> polys;
    bool partial = false;
    if (!mesh_->FindPolys(crowd_->Polygon(a.crowdIndex_), crowd_->Position(a.crowdIndex_), endRef, end, polys,
                          reached, partial))
        return false;
    // The crowd walks to the point reached, which on a partial path falls short of the requested
    // end.
    crowd_->SetPath(a.crowdIndex_, reached, polys, partial);
    // Stores the snapped end even for a partial path, so a later search aims for the full goal
    // again. RebuildCrowd passes this same field as `target`, so it must not be overwritten before
    // Nearest has read it.
    a.destination_ = end;
    a.hasPath_ = true;
    a.pathPartial_ = partial;
    a.wantsDestination_ = false;
    return true;
}

// True means the destination was accepted, which includes a partial path and one merely kept for a
// mesh not yet built. One flag, warnedOffMesh_, limits all the warnings here, so repeated calls
// each frame do not flood the log.
bool NavSystem::SetDestination(NavMeshAgent& a, const Vector3& target) {
    if (!a.registered_) {
        if (!a.warnedOffMesh_)
            Log::Warning("nav: NavMeshAgent on " + PathOf(a) + " is disabled; SetDestination ignored");
        a.warnedOffMesh_ = true;
        return false;
    }
    if (!mesh_) {  // not built yet: kept until the agent joins
        // The raw target is stored; PathTo snaps it once there is a mesh.
        a.destination_ = target;
        a.wantsDestination_ = true;
        return true;
    }
    if (a.crowdIndex_ < 0) {
        WarnOffMesh(a, "was given a destination");  // once until it is back on the mesh
        return false;
    }
    if (!PathTo(a, target)) {
        if (!a.warnedOffMesh_)
            Log::Warning("nav: NavMeshAgent on " + PathOf(a) + ": no nav mesh near the destination " +
                         Describe(target));
        a.warnedOffMesh_ = true;
        return false;
    }
    a.warnedOffMesh_ = false;
    return true;
}

// Moves the agent even when it cannot be placed: it then leaves the crowd, loses its destination
// and stands at the raw position. On success it stands at the snapped one, with its old path
// dropped.
bool NavSystem::Warp(NavMeshAgent& a, const Vector3& position) {
    bool ok = false;
    if (a.registered_ && crowd_) {
        ok = Place(a, position);
        if (!ok)
            Log::Warning("nav: NavMeshAgent on " + PathOf(a) + " warped off the nav mesh to " +
                         Describe(position));
    }
    if (!ok) {
        LeaveCrowd(a);
        a.wantsDestination_ = false;
    }
    Transform& t = a.transform();
    // Place has already written the position when it succeeded with updatePosition on; the other
    // cases are written here.
    if (!ok || !a.updatePosition) t.SetPosition(ok ? crowd_->Position(a.crowdIndex_) : position);
    a.writtenChange_ = t.changeCount();
    return ok;
}

void NavSystem::ResetPath(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && a.hasPath_) crowd_->ClearPath(a.crowdIndex_);
    a.hasPath_ = false;
    a.pathPartial_ = false;
    a.wantsDestination_ = false;
}

// Worked out afresh from the agent's present position at each call, so the list shortens as it
// walks. Empty without a slot or a path.
std::vector<Vector3> NavSystem::PathCorners(const NavMeshAgent& a) const {
    std::vector<Vector3> corners;
    if (a.crowdIndex_ < 0 || !a.hasPath_) return corners;
    mesh_->Corners(crowd_->Position(a.crowdIndex_), crowd_->Target(a.crowdIndex_),
                   crowd_->PathPolys(a.crowdIndex_), corners);
    return corners;
}

// Measures along the corners, at the cost of working them out, while Run uses the crowd's estimate
// for each agent. Returns 0 when there is no path, so 0 alone does not prove arrival.
float NavSystem::RemainingDistance(const NavMeshAgent& a) const {
    return PathLength(PathCorners(a));
}

Vector3 NavSystem::Velocity(const NavMeshAgent& a) const {
    return a.crowdIndex_ >= 0 ? crowd_->Velocity(a.crowdIndex_) : Vector3::zero;
}

Vector3 NavSystem::Position(const NavMeshAgent& a) const {
    return a.crowdIndex_ >= 0 ? crowd_->Position(a.crowdIndex_) : a.transform().position();
}

void NavSystem::WarnOffMesh(NavMeshAgent& a, const char* what) {
    // Stays silent until a successful Place or SetDestination clears the flag.
    if (a.warnedOffMesh_) return;
    a.warnedOffMesh_ = true;
    Log::Warning("nav: NavMeshAgent on " + PathOf(a) + " " + what +
                 " but is not on the nav mesh (none within reach of " + Describe(a.transform().position()) +
                 ")");
}

}  // namespace pb
