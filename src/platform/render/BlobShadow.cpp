/*
 * Lists the component in the current RenderWorld while it is enabled, and removes it through the
 * world noted in its entry, so removal does not depend on which world is current by then.
 */
#include "platform/render/BlobShadow.h"

#include "platform/render/RenderWorld.h"

namespace pb {

BlobShadow::~BlobShadow() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void BlobShadow::OnEnable() {
    if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void BlobShadow::OnDisable() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void BlobShadow::Fields(Reflect<BlobShadow>& r) {
    r.Field("size", &BlobShadow::size)
        .Field("opacity", &BlobShadow::opacity)
        .Field("offset", &BlobShadow::offset)
        .Field("groundHeight", &BlobShadow::groundHeight)
        .Field("fadeHeight", &BlobShadow::fadeHeight);
}

}  // namespace pb
