#pragma once
#include <filesystem>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/physics/CollisionMatrix.h"

namespace pb {

/// The project's physics settings (assets/settings/physics.json, format in docs/physics.md): the
/// starting gravity, the solver's iterations per step and the layer collision matrix. A missing file gives
/// the defaults; a damaged file or a bad entry is logged and skipped.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};  ///< metres per second², world
    static constexpr int kMinIterations = 1, kMaxIterations = 50;
    int solverIterations = 10;  ///< passes over the contacts and joints each step (1..50)
    CollisionMatrix matrix;

    /// Reads the settings file below the asset root (defaults when it is absent).
    static PhysicsSettings Load();
    /// Reads settings from JSON text; `where` names the source in log lines.
    static PhysicsSettings Parse(const std::string& text, const std::string& where);
};

}  // namespace pb
