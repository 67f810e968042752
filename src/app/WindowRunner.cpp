#include "app/WindowRunner.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "app/Bot.h"
#include "app/CommandLine.h"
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

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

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

int WindowRunner::RunConsole(AutomationConsole& console, std::istream& in) {
    std::string line;
    bool failed = false;
    while (!console.quitRequested() && std::getline(in, line)) {
        std::string answer = console.Execute(line);
        std::cout << answer << '\n' << std::flush;
        if (answer.rfind("{\"error\"", 0) == 0) failed = true;
    }
    return failed ? 1 : 0;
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
    Window window;
    if (!OpenWindow(window, options)) return 1;

    EngineOptions engineOptions;
    engineOptions.headless = false;
    engineOptions.seed = cl.seed.value_or(1);
    Engine engine(engineOptions);
    GameSetup::Attach(engine);
    // Only the interactive loop's event polling starts input frames.
    if (cl.bot) Bot::Attach(engine, fixedFrames);
    RenderSystem& renderer = engine.System<RenderSystem>();
    if (!renderer.ready()) {
        std::cerr << "plumeblast: the renderer cannot start: " << renderer.error() << '\n';
        return 1;
    }
    WireRenderer(engine, renderer);
    // Open the sound device now, not at the first sound (which would stall that frame).
    engine.System<AudioSystem>();
    window.SetDebugKeyHandler([&renderer] { renderer.SetDebugViewShown(!renderer.debugViewShown()); });

    // A console or script run loads only the scene it is given.
    const std::string scene = automated && cl.scene.empty() ? std::string() : GameSetup::StartScene(cl.scene);

    if (automated) {
        if (!cl.scene.empty() && !SceneLoader::LoadNow(engine, scene)) return 1;
        AutomationConsole console(engine);
        GameSetup::AddConsoleCommands(console);
        AddScreenshotCommand(console, &renderer);
        // Each stepped frame has been rendered inside Step; show it.
        console.SetFrameRunner([&engine, &window] {
            engine.Step(Engine::kHeadlessFrame);
            window.PollEvents(false);
            window.Present();
        });
        if (!cl.script.empty()) {
            std::ifstream in(cl.script);
            if (!in) {
                std::cerr << "plumeblast: cannot read script " << cl.script << '\n';
                return 2;
            }
            return RunConsole(console, in);
        }
        return RunConsole(console, std::cin);
    }

    if (!SceneLoader::LoadNow(engine, scene)) return 1;
    if (!cl.screenshot.empty()) {
        for (int i = 0; i < kScreenshotFrames; ++i) {
            window.PollEvents(false);
            engine.Step(Engine::kHeadlessFrame);
            if (i + 1 < kScreenshotFrames) window.Present();
        }
        std::string error;
        if (!renderer.SaveScreenshot(cl.screenshot, error)) {
            std::cerr << "plumeblast: " << error << '\n';
            return 1;
        }
        window.Present();
        return 0;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    float frameTime = Engine::kHeadlessFrame;
    for (long long n = 0; !g_stop && !window.quitRequested() && (!cl.frames || n < *cl.frames); ++n) {
        window.PollEvents(true);
        engine.Step(frameTime);  // renders in its last phase
        window.Present();
        if (n == 0) Log::Info("window: first frame presented");
        // Without vsync (or above the target) wait for the next frame's turn.
        const int fps = Window::targetFrameRate();
        if (fps > 0) {
            next += std::chrono::nanoseconds(1'000'000'000LL / fps);
            const auto now = Clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(100))
                next = now;  // far behind (a stall): start counting again
        }
        const auto now = Clock::now();
        frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    return 0;
}

}  // namespace pb
