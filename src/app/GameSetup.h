#pragma once
#include <string>

namespace pb {

class Engine;
class AutomationConsole;

/// Wires the game into an engine: registers every component type (once per process), installs
/// the scene loader, and adds the game's own console commands.
class GameSetup {
  public:
    /// Registers the engine's and the game's component types; safe to call repeatedly.
    static void RegisterAll();
    /// Makes scene load requests of `engine` go through the scene loader.
    static void Attach(Engine& engine);
    /// Adds the game's console commands (the save record, the UI's click/press/release) and makes
    /// `load` of a level scene prepare the save record as StartScene does (LevelLaunch::Prepare).
    static void AddConsoleCommands(AutomationConsole& console);
    /// The scene the program starts with: `requested` (--scene), else the build's start scene (the
    /// launch scene, which picks the level). A level scene first gets its level written into the
    /// save record, as the scene flow does.
    static std::string StartScene(const std::string& requested);
};

}  // namespace pb
