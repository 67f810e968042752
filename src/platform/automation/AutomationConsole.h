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
/// (the save record) through AddCommand; the input commands (drag, touch, gyro, key, action) are
/// built in.
class AutomationConsole {
  public:
    /// A command handler: gets the words after the command name, returns one JSON value as text
    /// (an object, normally), or throws std::runtime_error with a message for the player.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;
    /// Runs one frame of the program (the window build also presents it); by default one 1/60 s
    /// Engine::Step.
    using FrameRunner = std::function<void()>;
    /// Runs before `load` loads a scene, with the scene's name (the game prepares the save record).
    using LoadHook = std::function<void(const std::string& scene)>;

    explicit AutomationConsole(Engine& engine);
    AutomationConsole(const AutomationConsole&) = delete;
    AutomationConsole& operator=(const AutomationConsole&) = delete;

    /// Runs one line and returns its answer (one line of JSON, no newline).
    std::string Execute(const std::string& line);
    /// True once `quit` has run.
    bool quitRequested() const { return quit_; }

    /// Adds (or replaces) a command; `help` is its line in `help`.
    void AddCommand(const std::string& name, Handler handler, std::string help);
    /// How the console runs each frame it steps.
    void SetFrameRunner(FrameRunner runner) { frameRunner_ = std::move(runner); }
    void SetLoadHook(LoadHook hook) { beforeLoad_ = std::move(hook); }

    /// Runs n frames as `frames` does (stops early after `quit`). The console feeds the input layer:
    /// after each frame a new input frame begins, so input injected between commands (or by a command
    /// between its frames) is seen by the next frame.
    void StepFrames(long long n);

    /// Splits a line into words; double quotes group words ("Main Camera"). Throws
    /// std::runtime_error on a quote that is not closed.
    static std::vector<std::string> Split(const std::string& line);

  private:
    std::string Run(const std::string& line);

    Engine& engine_;
    std::map<std::string, std::pair<Handler, std::string>> commands_;
    FrameRunner frameRunner_;
    LoadHook beforeLoad_;
    bool quit_ = false;
};

}  // namespace pb
