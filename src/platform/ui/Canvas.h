#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"

namespace pb {

/// How a canvas reaches the screen.
enum class CanvasRenderMode : int {
    ScreenSpaceOverlay = 0,  ///< covers the screen, drawn over the 3D view
    WorldSpace = 1,          ///< a flat panel placed by the object's Transform (labels, health bars)
};

/// How canvas units relate to screen pixels on an overlay canvas.
enum class CanvasScaleMode : int {
    ConstantPixelSize = 0,  ///< one unit is `scaleFactor` pixels
    ScaleWithScreenSize =
        1,       ///< units follow the screen: between its width and height by `matchWidthOrHeight`
    Expand = 2,  ///< units follow the screen so `referenceResolution` always fits inside it
};

/// The root of a UI tree. Its descendants with RectTransforms are laid out in canvas units and
/// drawn in hierarchy order (children over parents, later siblings over earlier ones). Canvases
/// are drawn by `sortingOrder` (higher on top), ties in hierarchy order. A canvas inside another
/// canvas is part of its parent unless `overrideSorting` gives it its own sorting order.
///
/// Overlay canvases cover the whole screen, +y up, (0, 0) at the bottom-left. With
/// ScaleWithScreenSize the pixels per unit are 2^lerp(log2(W/refW), log2(H/refH), match); with
/// Expand they are min(W/refW, H/refH), so the canvas is at least the reference size both ways and
/// a layout that fits the reference fits any screen shape (wide, 4:3, tall).
/// World-space canvases use their own RectTransform's size and pivot; a canvas point (x, y) is the
/// world point transform().TransformPoint(x, y, 0), put on screen by the projection the renderer
/// gives the UI system (UiSystem::SetWorldProjection). World canvases are drawn under the
/// overlay canvases, farthest first, and take no pointer input.
class Canvas : public Behaviour {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  ///< overlay or world space
    int sortingOrder = 0;          ///< higher draws on top and gets pointers first
    bool overrideSorting = false;  ///< nested canvases only: use sortingOrder instead of the parent's
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;  ///< how units map to pixels
    Vector2 referenceResolution{800.0f, 600.0f};  ///< canvas units the layout was designed for
    float matchWidthOrHeight = 0.0f;              ///< 0 follows the width, 1 the height
    float scaleFactor = 1.0f;                     ///< pixels per unit for ConstantPixelSize

    /// Reflection: every field above.
    static void Fields(Reflect<Canvas>& r);

    /// Joins the UI system's list of canvases.
    void OnEnable() override;
    /// Leaves it.
    void OnDisable() override;

    /// True when no enabled Canvas sits above this one.
    bool isRootCanvas() const;
    /// Pixels per canvas unit for an overlay canvas at the current screen size (world canvases: the
    /// size of one unit on screen near the canvas origin, 0 when it cannot be projected).
    float scale() const;
    /// The canvas rectangle size in canvas units (overlay: screen size / scale).
    Vector2 size() const;
    /// A canvas point (units, +y up, origin bottom-left for overlays, the pivot for world canvases)
    /// in screen pixels (y down). False when a world point cannot be projected.
    bool CanvasToScreen(Vector2 canvasPoint, Vector2& screen) const;
    /// The inverse for overlay canvases; false for world canvases.
    bool ScreenToCanvas(Vector2 screen, Vector2& canvasPoint) const;
    /// World canvases: the camera depth of the canvas origin (larger is farther); 0 for overlays.
    float depth() const;
};

}  // namespace pb
