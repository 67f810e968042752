#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pb {

class Engine;

/// The automation console: one command per line in, one JSON line out. Drives the running
/// engine between frames (load, frames, wait, find, get, set, call, click/press/release,
/// timescale, log, seed, screenshot, quit …; see docs/automation.md). A bad command answers
/// {"error": "..."} and the console goes on. Layers above the engine add their own commands
/// (the save record, aiming) through AddCommand.
class AutomationConsole {
  public:
    /// A command handler: gets the words after the command name, returns one JSON value as text
    /// (an object, normally), or throws std::runtime_error with a message for the player.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;
    /// Runs after every frame the console steps (the window build renders and presents there).
    using FrameHook = std::function<void()>;

    explicit AutomationConsole(Engine& engine);

    /// Runs one line and returns its answer (one line of JSON, no newline).
    std::string Execute(const std::string& line);
    /// True once `quit` has run.
    bool quitRequested() const { return quit_; }

    void AddCommand(const std::string& name, Handler handler, std::string help);
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    /// Splits a line into words; double quotes group words ("Main Camera").
    static std::vector<std::string> Split(const std::string& line);

  private:
    std::string Run(const std::string& line);
    void StepFrames(long long n);

    Engine& engine_;
    std::map<std::string, std::pair<Handler, std::string>> commands_;
    FrameHook frameHook_;
    bool quit_ = false;
};

}  // namespace pb
