/*
 * Decides what a mesh renderer draws and how large it is: a set model wins, otherwise the mesh
 * name is parsed into a primitive shape.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/PrimitiveMesh.h"

namespace pb {

bool MeshRenderer::PrimitiveFor(PrimitiveShape& shape) const {
    if (model) return false;
    if (ParsePrimitiveShape(mesh, shape)) return true;
    // Remembering the last bad name keeps repeated calls from logging it again; changing to
    // another bad name logs once more.
    if (loggedBadMesh_ != mesh) {
        loggedBadMesh_ = mesh;
        Log::Warning("MeshRenderer on \"" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     "\": unknown mesh \"" + mesh +
                     "\" (box, sphere, capsule, cylinder, cone, plane); drawing nothing");
    }
    return false;
}

bool MeshRenderer::LocalBounds(Vector3& min, Vector3& max) const {
    if (model) {
        min = model->boundsMin();
        max = model->boundsMax();
        return true;
    }
    PrimitiveShape shape;
    // With neither a model nor a known primitive, the base class decides the bounds.
    if (!PrimitiveFor(shape)) return Renderer::LocalBounds(min, max);
    const PrimitiveMesh& m = PrimitiveMesh::Get(shape);
    min = m.boundsMin;
    max = m.boundsMax;
    return true;
}

void MeshRenderer::Fields(Reflect<MeshRenderer>& r) {
    r.Base<Renderer>();
    r.Field("model", &MeshRenderer::model).Field("mesh", &MeshRenderer::mesh);
}

}  // namespace pb
