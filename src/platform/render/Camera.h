#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

/// What the camera draws behind everything else.
enum class CameraClearFlags : int {
    Skybox = 0,      ///< the gradient sky of the scene's RenderSettings (solid colour without one)
    SolidColor = 1,  ///< backgroundColor
    DepthOnly = 2,   ///< keeps what earlier cameras drew (an overlay, e.g. the weapon in hand)
};

/// A perspective camera looking along its object's forward axis (+z), with +x to the right
/// and +y up. The view is the whole screen.
///
/// Points are given in three frames:
/// - world: metres;
/// - viewport: x and y from 0 at the bottom-left of the view to 1 at the top-right, z the
///   distance in metres in front of the camera (along its forward axis; negative behind it);
/// - screen: like viewport but x and y in pixels (0..Screen::width(), 0..Screen::height()),
///   y UP from the bottom-left corner. (UI and pointer coordinates run y down; convert with
///   y_ui = Screen::height() - y_screen.)
/// Cameras render in order of `depth` (lower first). Owned by its GameObject.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;     ///< vertical, degrees (clamped to 1..179 when used)
    float nearClipPlane = 0.3f;    ///< metres
    float farClipPlane = 1000.0f;  ///< metres
    Color backgroundColor = Color{0.19f, 0.30f, 0.47f, 1.0f};  ///< shown where nothing is drawn
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;    ///< what is behind everything
    float depth = 0.0f;                                        ///< draw order among cameras, lower first
    int cullingMask = -1;  ///< bit n set: draws objects on layer n (-1: every layer)
    /// The narrowest width / height `fieldOfView` is meant for (0: any). On a narrower screen (a
    /// tall window) the vertical angle widens so the view keeps the side-to-side angle it has at
    /// this aspect, up to `maxFieldOfView`; every projection and conversion uses that angle.
    float fovAspect = 0.0f;
    float maxFieldOfView = 100.0f;  ///< vertical, degrees: how far a narrow screen may widen it

    /// The vertical angle the view uses now, degrees (fieldOfView, widened on a narrow screen).
    float effectiveFieldOfView() const;

    /// Leaves the RenderWorld if still listed.
    ~Camera() override;

    /// The first active and enabled camera (in hierarchy order) whose object is tagged
    /// "MainCamera"; nullptr when there is none.
    static Camera* main();

    /// Width / height of the view (the screen's).
    float aspect() const;
    /// The view's size in pixels (the screen's).
    int pixelWidth() const;
    /// The view's height in pixels.
    int pixelHeight() const;

    /// World → the camera's own frame (x right, y up, z forward; scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    /// The camera's own frame → clip space (depth -1 at the near plane, +1 at the far plane).
    Matrix4x4 projectionMatrix() const;

    /// World point → viewport point (z: metres in front of the camera).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Viewport point (z: metres in front) → world point; the exact inverse of the above.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// World point → screen point (pixels, y up; z: metres in front of the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Screen point (pixels, y up; z: metres in front) → world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near plane through a viewport point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    /// The ray from the near plane through a screen point (pixels, y up; z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// Joins the RenderWorld (drawn and eligible for main()).
    void OnEnable() override;
    /// Leaves the RenderWorld.
    void OnDisable() override;

    /// Reflected fields: all the public ones above.
    static void Fields(Reflect<Camera>& r);

  private:
    friend class RenderWorld;
    float SafeNear() const;
    float SafeFar() const;
    RenderWorldEntry renderEntry_;
};

}  // namespace pb
