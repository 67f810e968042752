/*
 * Checks and stores the triangles of a nav mesh source, and puts the source on or takes it off the
 * engine's NavSystem list as it is enabled and disabled. Nothing is built here: stored triangles
 * wait for a later build.
 */
#include "platform/nav/NavMeshSource.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavSystem.h"

namespace pb {

bool NavMeshSource::SetTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    auto refuse = [this](const std::string& why) {
        Log::Warning("nav mesh: SetTriangles on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     " refused: " + why);
        return false;
    };
    if (indices.empty() || indices.size() % 3 != 0)
        return refuse(std::to_string(indices.size()) + " indices is not a positive multiple of 3");
    // With 4 vertices the valid indices are 0 to 3, so a 4 is refused.
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size())
            return refuse("index " + std::to_string(i) + " is outside the " +
                          std::to_string(vertices.size()) + " vertices");
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return refuse("a vertex is not finite");
    vertices_ = vertices;
    indices_ = indices;
    shape = "mesh";
    return true;
}

void NavMeshSource::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<NavSystem>().AddSource(this);
}

void NavMeshSource::OnDisable() {
    // FindSystem rather than System: System would make a NavSystem just to leave it.
    if (Engine* e = Engine::Current())
        if (NavSystem* s = e->FindSystem<NavSystem>()) s->RemoveSource(this);
}

void NavMeshSource::OnDestroy() {
    // A second removal finds nothing to erase, so running after OnDisable does no harm.
    OnDisable();
}

}  // namespace pb
