/*
 * Turns the object's pose, a field of view and the screen size into view and projection matrices,
 * and converts points between the world, viewport and screen frames. The conversions and the
 * projection rest on the same effective angle and aspect, so picking rays agree with what is
 * drawn. Screen methods only scale pixels and pass on to the viewport ones. While enabled, the
 * camera is listed in the RenderWorld, and main() searches that list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderWorld.h"

namespace pb {

namespace {

/// Sibling indices from the root down; comparing them orders objects as the hierarchy does.
std::vector<int> HierarchyKey(const GameObject& go) {
    // Walks up to the root and then reverses, so the root's index is compared first: {0, 2} sorts
    // before its child {0, 2, 1}, and both before {1}.
    std::vector<int> key;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

Camera::~Camera() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void Camera::OnEnable() {
    if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void Camera::OnDisable() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

Camera* Camera::main() {
    RenderWorld* w = RenderWorld::Current();
    if (!w) return nullptr;
    Camera* best = nullptr;
    std::vector<int> bestKey;
    for (Camera* c : w->cameras()) {
        if (!c->gameObject() || !c->gameObject()->CompareTag("MainCamera")) continue;
        if (!best) {
            best = c;
            continue;
        }
        // Keys are built only once a second tagged camera turns up.
        if (bestKey.empty()) bestKey = HierarchyKey(*best->gameObject());
        std::vector<int> key = HierarchyKey(*c->gameObject());
        if (key < bestKey) {
            best = c;
            bestKey = std::move(key);
        }
    }
    return best;
}

float Camera::effectiveFieldOfView() const {
    // A NaN would pass through clamp unchanged, hence the separate fallback of 60 degrees.
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    const float a = aspect();
    if (!(std::isfinite(fovAspect) && fovAspect > 0 && a < fovAspect)) return fov;
    // The lower bound is fov, so a smaller maximum stops the widening but cannot narrow the view.
    const float cap = std::isfinite(maxFieldOfView) ? std::clamp(maxFieldOfView, fov, 179.0f) : fov;
    // Same horizontal half-angle as at fovAspect: tan(v/2) * a = tan(fov/2) * fovAspect.
    const float widened =
        2.0f * std::atan(std::tan(fov * Mathf::Deg2Rad * 0.5f) * fovAspect / a) * Mathf::Rad2Deg;
    // With fov 60 and fovAspect 1 on a screen of aspect 0.5, tan(30°) doubles to 1.155 and the
    // angle becomes about 98.2 degrees, just under a maximum of 100.
    return std::min(widened, cap);
}
float Camera::SafeNear() const {
    return std::isfinite(nearClipPlane) && nearClipPlane > 1e-4f ? nearClipPlane : 0.01f;
}
float Camera::SafeFar() const {
    const float n = SafeNear();
    // The far plane has to lie beyond the near one or the depth range collapses; a near plane of
    // 0.3 with an unusable far value gives 300.
    return std::isfinite(farClipPlane) && farClipPlane > n * 1.001f ? farClipPlane : n * 1000.0f;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // The engine's view frame already looks along +z with x right and y up, which is what
    // Perspective expects, so nothing is mirrored and no axis needs flipping here.
    return Matrix4x4::Perspective(effectiveFieldOfView(), aspect(), SafeNear(), SafeFar());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    const float tanHalf = std::tan(effectiveFieldOfView() * Mathf::Deg2Rad * 0.5f);
    // Perspective divide by the distance along forward; a point on the camera plane (z = 0)
    // has no image, and is put at the centre rather than dividing by zero.
    const float z = std::fabs(v.z) > 1e-12f ? v.z : 1e-12f;
    // With tanHalf 1 and aspect 2, a point at x 2, z 2 gives 0.5 here and 0.75 in the viewport.
    // Behind the camera the negative z mirrors x and y, so callers need to look at the returned z
    // first.
    const float ndcX = v.x / (z * tanHalf * aspect());
    const float ndcY = v.y / (z * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = std::tan(effectiveFieldOfView() * Mathf::Deg2Rad * 0.5f);
    const float z = viewport.z;
    const Vector3 local{(viewport.x * 2 - 1) * z * tanHalf * aspect(), (viewport.y * 2 - 1) * z * tanHalf, z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(std::max(1, pixelWidth())),
                                 screen.y / static_cast<float>(std::max(1, pixelHeight())), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // At depth 0 every viewport point falls on the camera itself and leaves no direction, so the
    // near distance is used.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, SafeNear()});
    return {onNear, (onNear - transform().position()).normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(std::max(1, pixelWidth())),
                               screen.y / static_cast<float>(std::max(1, pixelHeight())), 0});
}

void Camera::Fields(Reflect<Camera>& r) {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("fovAspect", &Camera::fovAspect)
        .Field("maxFieldOfView", &Camera::maxFieldOfView);
}

}  // namespace pb
