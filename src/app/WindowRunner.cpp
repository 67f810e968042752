#include "app/WindowRunner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "app/GameSetup.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiCamera.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Window.h"

namespace pb {

namespace {

/// Frames --screenshot renders before it saves the last one (the first frames run Start).
constexpr int kScreenshotFrames = 3;

std::string Quoted(const std::string& text) {
    std::string out;
    FieldJson::AppendText(out, text);
    return out;
}

/// Connects the renderer to the other modules' data: the UI draw list and the nav-mesh overlay.
void WireRenderer(Engine& engine, RenderSystem& renderer) {
    UiCamera::Connect(engine);
    renderer.SetUiSource([] { return &UiSystem::DrawList(); });
    // F3 shows the navigation mesh.
    renderer.SetDebugTriangleSource([] { return &NavMesh::DebugTriangles(); });
}

bool OpenWindow(Window& window, const WindowOptions& options) {
    std::string error;
    if (window.Open(options, error)) return true;
    // No display to show a window on: render off screen instead, unless a driver was chosen.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        Log::Warning("window: " + error + "; rendering off screen instead");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (window.Open(options, error)) return true;
    }
    std::cerr << "plumeblast: cannot open the game window: " << error
              << "\n(--headless runs without a window)\n";
    return false;
}

}  // namespace

namespace {

/// Answers each line of `in` with one line of JSON on stdout until the input ends or `quit`; exit
/// code 1 if any command answered an error.
int Answer(AutomationConsole& console, std::istream& in) {
    std::string line;
    bool failed = false;
    while (!console.quitRequested() && std::getline(in, line)) {
        std::string answer = console.Execute(line);
        std::cout << answer << '\n' << std::flush;
        if (answer.rfind("{\"error\"", 0) == 0) failed = true;
    }
    return failed ? 1 : 0;
}

}  // namespace

int WindowRunner::RunConsole(Engine& engine, const CommandLine& cl, FrameLoop::Options frames,
                             RenderSystem* renderer) {
    // A console or script run loads only the scene it is given.
    if (!cl.scene.empty() && !SceneLoader::LoadNow(engine, GameSetup::StartScene(cl.scene))) return 1;
    FrameLoop loop(engine, std::move(frames));
    AutomationConsole console(engine);
    GameSetup::AddConsoleCommands(console);
    AddScreenshotCommand(console, renderer);
    console.SetFrameRunner([&loop] { loop.Frame(); });
    if (cl.script.empty()) return Answer(console, std::cin);
    std::ifstream in(cl.script);
    if (!in) {
        std::cerr << "plumeblast: cannot read script " << cl.script << '\n';
        return 2;
    }
    return Answer(console, in);
}

void WindowRunner::AddScreenshotCommand(AutomationConsole& console, RenderSystem* renderer) {
    console.AddCommand(
        "screenshot",
        [renderer](const std::vector<std::string>& args) -> std::string {
            if (!renderer)
                throw std::runtime_error(
                    "screenshot: nothing is rendered in a headless run (leave out --headless)");
            if (args.size() != 1 || args[0].empty())
                throw std::runtime_error("screenshot needs one file name");
            std::string error;
            if (!renderer->SaveScreenshot(args[0], error)) throw std::runtime_error("screenshot: " + error);
            return "{\"ok\":true,\"file\":" + Quoted(args[0]) + "}";
        },
        "screenshot <file.png>");
}

int WindowRunner::Run(const CommandLine& cl) {
    const bool automated = cl.console || !cl.script.empty();
    const bool fixedFrames = automated || !cl.screenshot.empty();
    WindowOptions options;
    options.vsync = !fixedFrames;
    options.fullscreen = cl.fullscreen;
    if (cl.windowWidth > 0) {
        options.width = cl.windowWidth;
        options.height = cl.windowHeight;
    }
    Window window;
    if (!OpenWindow(window, options)) return 1;

    EngineOptions engineOptions;
    engineOptions.headless = false;
    engineOptions.seed = cl.seed.value_or(1);
    Engine engine(engineOptions);
    GameSetup::Attach(engine);
    // The interactive loop's event polling starts input frames, and the console starts those of the
    // frames it steps; in a --screenshot run the bot does.
    if (cl.bot) Bot::Attach(engine, fixedFrames && !automated, cl.botLevels);
    RenderSystem& renderer = engine.System<RenderSystem>();
    if (!renderer.ready()) {
        std::cerr << "plumeblast: the renderer cannot start: " << renderer.error() << '\n';
        return 1;
    }
    WireRenderer(engine, renderer);
    // Open the sound device now, not at the first sound (which would stall that frame).
    engine.System<AudioSystem>();
    window.SetDebugKeyHandler([&renderer] { renderer.SetDebugViewShown(!renderer.debugViewShown()); });

    if (automated) {
        // Each stepped frame has been rendered inside Step; show it.
        FrameLoop::Options shown;
        shown.after = [&window](long long) {
            window.PollEvents(false);
            window.Present();
        };
        return RunConsole(engine, cl, std::move(shown), &renderer);
    }

    if (!SceneLoader::LoadNow(engine, GameSetup::StartScene(cl.scene))) return 1;
    if (!cl.screenshot.empty()) {
        // The last frame is saved before it is shown.
        FrameLoop::Options shot;
        shot.frames = kScreenshotFrames;
        shot.before = [&window] { window.PollEvents(false); };
        shot.after = [&window](long long n) {
            if (n + 1 < kScreenshotFrames) window.Present();
        };
        FrameLoop(engine, std::move(shot)).Run();
        std::string error;
        if (!renderer.SaveScreenshot(cl.screenshot, error)) {
            std::cerr << "plumeblast: " << error << '\n';
            return 1;
        }
        window.Present();
        return 0;
    }

    FrameLoop::Options play;
    play.measureFrameTime = true;
    play.frames = cl.frames;
    play.stopOnSignal = true;
    // Without vsync (or above the target) the loop waits for the next frame's turn.
    play.pace = [] { return Window::targetFrameRate(); };
    play.before = [&window] { window.PollEvents(true); };
    play.after = [&window](long long n) {
        window.Present();  // the frame was rendered in the step's last phase
        if (n == 0) Log::Info("window: first frame presented");
    };
    play.stop = [&window] { return window.quitRequested(); };
    FrameLoop(engine, std::move(play)).Run();
    return 0;
}

}  // namespace pb
