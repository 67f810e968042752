#pragma once
// UI-internal: finds the UI components of an object without a dynamic_cast per component per frame.
#include <vector>

namespace pb {

class Canvas;
class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class LayoutGroup;
class RectMask;
class RectTransform;
class SafeArea;

/// The UI components of one object, found in one pass over its components. The kind of each C++
/// component type is worked out once (by dynamic_cast on the first instance seen) and cached by its
/// type_info, so the layout pass, which looks at every UI object twice a frame, stays cheap.
/// Behaviours are listed only while live; the RectTransform always.
struct UiParts {
    RectTransform* rect = nullptr;     ///< the first RectTransform
    Canvas* canvas = nullptr;          ///< the first live Canvas
    LayoutGroup* layout = nullptr;     ///< the first live LayoutGroup
    SafeArea* safeArea = nullptr;      ///< the first live SafeArea
    RectMask* mask = nullptr;          ///< the first live RectMask
    std::vector<CanvasGroup*> groups;  ///< every live CanvasGroup
    std::vector<Graphic*> graphics;    ///< every live Graphic, in component order

    /// Fills every member from `go` (clearing what was there; the vectors keep their storage).
    void Scan(const GameObject& go);
    /// Only the RectTransform of `go`.
    static RectTransform* RectOf(const GameObject& go);
};

}  // namespace pb
