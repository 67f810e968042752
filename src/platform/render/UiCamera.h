#pragma once

namespace pb {

class Engine;

/// Lets world-space UI canvases (health bars above objects) follow the main camera: sets the UI
/// system's world projection to Camera::main() (screen pixels with y down, z the distance in
/// front of the camera; points behind it or nearer than its near plane are left out).
class UiCamera {
  public:
    /// Installs the projection on `engine`'s UI system (made if needed). Call once per engine.
    static void Connect(Engine& engine);
};

}  // namespace pb
