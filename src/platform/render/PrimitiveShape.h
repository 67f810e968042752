#pragma once
#include <string_view>

namespace pb {

/// The solid shapes models are built from. Every shape is centred on its origin:
/// box 1 × 1 × 1; sphere 1 across; capsule and cylinder 1 across and 2 tall along y;
/// cone 1 across at its base (y = -0.5) with its tip at y = +0.5; plane 1 × 1 in x/z facing +y.
enum class PrimitiveShape : int { Box = 0, Sphere, Capsule, Cylinder, Cone, Plane };

/// Number of primitive shapes (for per-shape tables).
inline constexpr int kPrimitiveShapeCount = 6;

/// The shape named `name` ("box", "sphere", "capsule", "cylinder", "cone", "plane"; any case).
/// False when the name is none of these (`out` is left untouched).
bool ParsePrimitiveShape(std::string_view name, PrimitiveShape& out);
/// The lower-case name of a shape.
const char* PrimitiveShapeName(PrimitiveShape shape);

}  // namespace pb
