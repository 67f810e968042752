/*
 * Draws one flat rectangle, skipped when alpha is zero, and exposes raycastTarget to reflection
 * under the name blocksRaycasts.
 */
#include "platform/ui/Cover.h"

#include "platform/ui/UiMeshBuilder.h"

namespace pb {

void Cover::Fields(Reflect<Cover>& r) {
    r.Field("color", &Cover::color).Field("blocksRaycasts", &Cover::raycastTarget);
}

void Cover::Build(UiMeshBuilder& mesh, const Rect& rect, const Color& drawColor) {
    if (drawColor.a > 0.0f) mesh.Solid(rect, drawColor);
}

}  // namespace pb
