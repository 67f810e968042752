// The plumeblast program: the window build, or headless with the automation console.
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/WindowRunner.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/UiCamera.h"
#include "platform/storage/DataFolder.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

int RunHeadlessConsole(pb::Engine& engine, std::istream& in) {
    pb::AutomationConsole console(engine);
    pb::GameSetup::AddConsoleCommands(console);
    pb::WindowRunner::AddScreenshotCommand(console, nullptr);
    return pb::WindowRunner::RunConsole(console, in);
}

}  // namespace

int main(int argc, char** argv) {
    pb::CommandLine cl = pb::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::cout << pb::CommandLine::Usage();
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << "plumeblast: " << cl.error << "\n\n" << pb::CommandLine::Usage();
        return 2;
    }
    pb::GameSetup::RegisterAll();
    if (cl.validateAssets) {
        auto problems = pb::SceneLoader::ValidateAll();
        for (auto& p : problems)
            std::cout << p << '\n';
        std::cout << (problems.empty() ? "assets: no problems\n"
                                       : "assets: " + std::to_string(problems.size()) + " problem(s)\n");
        return problems.empty() ? 0 : 1;
    }
    if (!cl.dataDir.empty()) pb::DataFolder::Set(cl.dataDir);

    const bool automated = cl.console || !cl.script.empty();
    // Scripts and the console answer in JSON on stdout; the log goes to stderr and to `log`.
    pb::Log::SetEcho(!automated || std::getenv("PB_LOG_ECHO") != nullptr);

    if (!cl.headless) return pb::WindowRunner::Run(cl);
    if (!cl.screenshot.empty()) {
        std::cerr << "plumeblast: --screenshot needs the renderer; leave out --headless\n";
        return 2;
    }

    pb::EngineOptions options;
    options.headless = true;
    options.seed = cl.seed.value_or(1);
    pb::Engine engine(options);
    pb::GameSetup::Attach(engine);
    pb::UiCamera::Connect(engine);
    const pb::Bot* bot = cl.bot ? &pb::Bot::Attach(engine, true) : nullptr;

    // A console or script run loads only the scene it is given.
    std::string scene = automated && cl.scene.empty() ? std::string() : pb::GameSetup::StartScene(cl.scene);
    if (automated) {
        if (!cl.scene.empty() && !pb::SceneLoader::LoadNow(engine, scene)) return 1;
        if (!cl.script.empty()) {
            std::ifstream in(cl.script);
            if (!in) {
                std::cerr << "plumeblast: cannot read script " << cl.script << '\n';
                return 2;
            }
            return RunHeadlessConsole(engine, in);
        }
        return RunHeadlessConsole(engine, std::cin);
    }

    if (!pb::SceneLoader::LoadNow(engine, scene)) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::microseconds(16667);
    // With the bot the run ends with the round.
    for (long long n = 0; !g_stop && (!cl.frames || n < *cl.frames) && !(bot && bot->finished()); ++n) {
        engine.Step(pb::Engine::kHeadlessFrame);
        if (!cl.frames) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}
