#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace pb {

class RectTransform;
class UiMeshBuilder;

/// Something a canvas draws (Image, Text, Cover) and that pointers can hit. It fills the
/// rectangle of its object's RectTransform (or of the nearest parent rectangle when the object has
/// none). Drawn only while enabled on an active object under an enabled canvas.
class Graphic : public Behaviour {
  public:
    Color color = Color::white;  ///< tint of the whole graphic (alpha 0 hides it but keeps it hittable)
    bool raycastTarget = true;   ///< whether pointers hit (and stop at) this graphic

    /// Reflection: color and raycastTarget.
    static void Fields(Reflect<Graphic>& r);

    /// A second tint multiplied in when drawing; buttons and sliders set it for their state colours
    /// so `color` stays what game code set.
    void SetTint(const Color& tint) { tint_ = tint; }
    /// The state tint (white unless a control set one).
    const Color& tint() const { return tint_; }
    /// The object's RectTransform, or nullptr.
    RectTransform* rectTransform() const;

    /// Appends this graphic's triangles for `rect` (its own frame, canvas units) with the final
    /// colour (color × tint × canvas-group alpha). Called by the UI system while it builds the list.
    virtual void Build(UiMeshBuilder& mesh, const Rect& rect, const Color& drawColor) = 0;
    /// Whether a point of the graphic's own frame hits it (default: inside the rectangle).
    virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

  private:
    Color tint_ = Color::white;
};

}  // namespace pb
