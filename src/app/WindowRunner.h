#pragma once
#include <iosfwd>

namespace pb {

class AutomationConsole;
class Engine;
class RenderSystem;
struct CommandLine;

/// The window build of the program: opens the game window, makes the renderer and runs the
/// frame loop (events → Engine::Step(real frame time) → render → present), or runs the
/// automation console / --screenshot with the real renderer, stepping fixed 1/60 s frames and
/// presenting each one.
class WindowRunner {
  public:
    /// Runs the program for `cl` in a window; returns the process exit code.
    static int Run(const CommandLine& cl);
    /// Answers each line of `in` with one line of JSON on stdout until the input ends or `quit`;
    /// exit code 1 if any command answered an error. Shared with the headless build.
    static int RunConsole(AutomationConsole& console, std::istream& in);
    /// Adds `screenshot <file.png>`: saves the last rendered frame through `renderer`, or
    /// answers an error when `renderer` is nullptr (headless runs).
    static void AddScreenshotCommand(AutomationConsole& console, RenderSystem* renderer);
};

}  // namespace pb
