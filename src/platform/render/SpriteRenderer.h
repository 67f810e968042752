#pragma once
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"

namespace pb {

/// The flat picture a SpriteRenderer draws.
enum class SpriteShape : int {
    Square = 0,
    Circle = 1,
    Ring = 2,
    Diamond = 3,
    Star = 4,
    Cross = 5,
    Arrow = 6,  ///< pointing up (+y of the quad)
};

/// A coloured flat quad in the world: markers, pickups' glints, hit icons. It either always
/// faces the camera (billboard) or lies in its object's local x/y plane, facing -z (towards a
/// camera in front of it). Its colour is the material's base colour; it is unlit but fogged.
class SpriteRenderer : public Renderer {
  public:
    SpriteShape shape = SpriteShape::Circle;  ///< the picture
    Vector2 size{1.0f, 1.0f};                 ///< metres (before the object's scale)
    bool billboard = true;                    ///< face the camera instead of following the object's rotation

    /// The quad (a billboard: the ball it can turn within).
    bool LocalBounds(Vector3& min, Vector3& max) const override;

    /// Reflected fields: the Renderer ones, shape, size, billboard.
    static void Fields(Reflect<SpriteRenderer>& r);
};

}  // namespace pb
