#pragma once

namespace pb {

/// When in a frame an engine system runs.
enum class SystemPhase {
    FixedStep,  ///< after each fixed step's FixedUpdate (physics, then its callbacks)
    PreUpdate,  ///< after the fixed steps, before Update (navigation agents, input)
    Animate,    ///< after Update and the sequences (animators; clip events fire here)
    PostLate,   ///< after LateUpdate (audio, particles, rendering)
};

/// A subsystem of the engine layer (physics, navigation, animation, audio, rendering) that
/// the frame loop drives. Created on first use through Engine::System<T>() and owned by the
/// engine; destroyed with it.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// The phases this system takes part in, and its order within a phase (lower first).
    virtual bool RunsIn(SystemPhase phase) const = 0;
    virtual int Order() const { return 0; }
    /// Called in each phase it runs in; `dt` is the fixed step in FixedStep, else the scaled
    /// frame time.
    virtual void Run(SystemPhase phase, float dt) = 0;
    /// Called after the old scene's objects are gone, before the new scene is built.
    virtual void OnSceneUnloaded() {}
};

}  // namespace pb
