#pragma once
#include "app/FrameLoop.h"

namespace pb {

class AutomationConsole;
class Engine;
class RenderSystem;
struct CommandLine;

/// The window build of the program: opens the game window, makes the renderer and runs the
/// frame loop (events → Engine::Step(real frame time) → render → present, see FrameLoop), or runs
/// the automation console / --screenshot with the real renderer, stepping fixed 1/60 s frames and
/// presenting each one.
class WindowRunner {
  public:
    /// Runs the program for `cl` in a window; returns the process exit code.
    static int Run(const CommandLine& cl);
    /// The --console / --script run, shared with the headless build: loads the --scene if one is
    /// given, then answers each line of the script (or of standard input) with one line of JSON on
    /// stdout until the input ends or `quit`; the console steps its frames through a FrameLoop with
    /// `frames`' hooks. `renderer` serves `screenshot` (nullptr in headless runs). Returns the exit
    /// code: 1 if any command answered an error or the scene did not load, 2 for an unreadable script.
    static int RunConsole(Engine& engine, const CommandLine& cl, FrameLoop::Options frames,
                          RenderSystem* renderer);
    /// Adds `screenshot <file.png>`: saves the last rendered frame through `renderer`, or
    /// answers an error when `renderer` is nullptr (headless runs).
    static void AddScreenshotCommand(AutomationConsole& console, RenderSystem* renderer);
};

}  // namespace pb
