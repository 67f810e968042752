/*
 * Static front that passes each navigation call on to the NavSystem of the current engine and
 * keeps no mesh of its own. Build and SetSettings reach the system through the engine, the queries
 * through a pointer that may be null, in which case they answer with false, zero or defaults.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshCacheInternal.h"
#include "platform/nav/NavSystem.h"

namespace pb {

bool NavMesh::Build() {
    Engine* e = Engine::Current();
    return e && e->System<NavSystem>().Build();
}

bool NavMesh::isBuilt() {
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    return s && s->isBuilt();
}

NavMeshBuildInfo NavMesh::lastBuild() {
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    return s ? s->lastBuild() : NavMeshBuildInfo{};
}

int NavMesh::buildCount() {
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    return s ? s->buildCount() : 0;
}

NavMeshSettings NavMesh::settings() {
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    return s ? s->settings() : NavMeshSettings{};
}

void NavMesh::SetSettings(const NavMeshSettings& settings) {
    if (Engine* e = Engine::Current()) e->System<NavSystem>().SetSettings(settings);
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, Vector3& out) {
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    return s && s->SamplePosition(point, maxDistance, out);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    if (!s) {
        // Emptied here too, so a caller that reuses its vector does not walk an old path.
        corners.clear();
        return false;
    }
    return s->CalculatePath(from, to, corners);
}

const std::vector<Vector3>& NavMesh::DebugTriangles() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Vector3> kNone;
    NavSystem* s = Engine::CurrentSystem<NavSystem>();
    return s ? s->DebugTriangles() : kNone;
}

void NavMesh::ClearMemoryCache() {
    // Needs no engine, as the memory cache is reached directly.
    NavMeshCache::ClearMemory();
}

}  // namespace pb
