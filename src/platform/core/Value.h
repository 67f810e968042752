#pragma once
#include <string>
#include <variant>

#include "platform/core/ObjectId.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace pb {

/// A dynamically typed value: arguments and results of methods called by name (console,
/// buttons, animation events). ObjectId carries a game object or component.
using Value = std::variant<std::monostate, bool, int, float, double, std::string, Vector2, Vector3,
                           Quaternion, Color, ObjectId>;

}  // namespace pb
