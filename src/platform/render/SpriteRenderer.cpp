#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace pb {

bool SpriteRenderer::LocalBounds(Vector3& min, Vector3& max) const {
    // A billboard turns to any side; its box is the ball it can sweep.
    const float r = billboard ? std::max(size.x, size.y) * 0.5f : 0.0f;
    min = {billboard ? -r : -size.x * 0.5f, billboard ? -r : -size.y * 0.5f, -r};
    max = {billboard ? r : size.x * 0.5f, billboard ? r : size.y * 0.5f, r};
    return true;
}

void SpriteRenderer::Fields(Reflect<SpriteRenderer>& r) {
    r.Base<Renderer>();
    r.Field("shape", &SpriteRenderer::shape)
        .Field("size", &SpriteRenderer::size)
        .Field("billboard", &SpriteRenderer::billboard);
}

}  // namespace pb
