#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/PrimitiveShape.h"

namespace pb {

/// One primitive of a model: its shape, its placement inside the model and its colours.
struct ModelPart {
    std::string name;  ///< for messages and debugging ("beak")
    PrimitiveShape shape = PrimitiveShape::Box;
    Matrix4x4 local;                ///< part → model space (position, rotation, scale)
    Color color = Color::white;     ///< multiplied by the renderer's base colour
    Color emission = Color::black;  ///< glow of its own, added after lighting
};

}  // namespace pb
